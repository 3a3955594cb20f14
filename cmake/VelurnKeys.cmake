# The viewer's keys are listed once, in viewer/keys.txt; this writes what
# shows them: the header velurn/Keys.h for the keys overlay, keys.md for the
# README (`make readme`) and VELURN_MAN_KEYS for the manual page.
function(velurn_write_keys)
  set(_source ${CMAKE_SOURCE_DIR}/viewer/keys.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_source})
  file(STRINGS ${_source} _lines ENCODING UTF-8)
  set(_cxx "")
  set(_md "| key or action | what it does |\n|---|---|\n")
  set(_man "")
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^#" OR _line STREQUAL "")
      continue()
    endif()
    if(NOT _line MATCHES "^([^\t]+)\t(.+)$")
      message(FATAL_ERROR "${_source}: no tab in \"${_line}\"")
    endif()
    set(_key "${CMAKE_MATCH_1}")
    set(_what "${CMAKE_MATCH_2}")
    string(REPLACE "\\" "\\\\" _cxx_key "${_key}")
    string(REPLACE "\"" "\\\"" _cxx_key "${_cxx_key}")
    string(APPEND _cxx "      {\"${_cxx_key}\", \"${_what}\"},\n")
    string(REPLACE "|" "\\|" _md_key "${_key}")
    string(APPEND _md "| ${_md_key} | ${_what} |\n")
    string(REPLACE "\\" "\\e" _roff_key "${_key}")
    string(APPEND _man ".TP\n.B \"${_roff_key}\"\n${_what}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${VELURN_GENERATED_DIR}/velurn/Keys.h CONTENT
"// Made by CMake from viewer/keys.txt. Not to be edited.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace velurn {

// What to press, and what it does.
inline const std::vector<std::pair<std::string_view, std::string_view>>& Keys()
{
  static const std::vector<std::pair<std::string_view, std::string_view>> keys = {
${_cxx}  };
  return keys;
}

}  // namespace velurn
" @ONLY)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/keys.md CONTENT "${_md}" @ONLY)
  set_property(GLOBAL PROPERTY VELURN_MAN_KEYS "${_man}")
endfunction()
