# The readers' declarations (velurn_add_reader) turned into what other code
# reads: a C++ header, text tables for the scripts, and the README's list.
#
#   build/generated/velurn/Readers.h  the table of readers for C++ (target
#                                     declared-readers adds its folder)
#   build/readers.txt                 one format a line, in declaration order
#   build/samples.txt                 "<fmt> <sample under samples/> <type,...>"
#   build/readers.json                everything declared, for run-corpus
#   build/formats.md                  the README's "Formats" block

set(VELURN_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
add_library(declared-readers INTERFACE)
target_include_directories(declared-readers INTERFACE ${VELURN_GENERATED_DIR})

# velurn_addon_folders(<out>): addons/<dir> of every add-on folder, the shared
# ones (the contract, the IFF walker) first.
function(velurn_addon_folders out)
  set(_shared addons/contract addons/iff)
  file(GLOB _lists RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/addons/*/CMakeLists.txt)
  list(SORT _lists)
  set(_folders ${_shared})
  foreach(_list IN LISTS _lists)
    get_filename_component(_dir ${_list} DIRECTORY)
    if(NOT _dir IN_LIST _shared)
      list(APPEND _folders ${_dir})
    endif()
  endforeach()
  set(${out} ${_folders} PARENT_SCOPE)
endfunction()

# velurn_declared_mime_types(<out>): every type a reader opens, once each, in
# declaration order.
function(velurn_declared_mime_types out)
  get_property(_formats GLOBAL PROPERTY VELURN_READER_FORMATS)
  set(_types "")
  foreach(_fmt IN LISTS _formats)
    get_property(_mime GLOBAL PROPERTY VELURN_READER_${_fmt}_MIME)
    list(APPEND _types ${_mime})
  endforeach()
  list(REMOVE_DUPLICATES _types)
  set(${out} ${_types} PARENT_SCOPE)
endfunction()

# Writes <file> only when its text changes, so that nothing depending on it
# is rebuilt for nothing.
function(_velurn_write_if_changed file text)
  file(WRITE ${file}.new "${text}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()

function(_velurn_c_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

function(_velurn_c_strings out)
  set(_items "")
  foreach(_item IN LISTS ARGN)
    _velurn_c_string(_quoted "${_item}")
    list(APPEND _items "${_quoted}")
  endforeach()
  list(JOIN _items ", " _joined)
  set(${out} "{${_joined}}" PARENT_SCOPE)
endfunction()

function(_velurn_json_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

function(_velurn_json_strings out)
  set(_items "")
  foreach(_item IN LISTS ARGN)
    _velurn_json_string(_quoted "${_item}")
    list(APPEND _items "${_quoted}")
  endforeach()
  list(JOIN _items ", " _joined)
  set(${out} "[${_joined}]" PARENT_SCOPE)
endfunction()

# velurn_wrap_words(<out> <text> <width> <first> <rest>): the words of <text>
# in lines of at most <width> characters, the first line after <first>,
# the others after <rest>.
function(velurn_wrap_words out text width first rest)
  string(REGEX REPLACE "[ \n]+" ";" _words "${text}")
  set(_result "")
  set(_line "${first}")
  set(_empty TRUE)
  foreach(_word IN LISTS _words)
    string(LENGTH "${_line} ${_word}" _length)
    if(_empty)
      set(_line "${_line}${_word}")
      set(_empty FALSE)
    elseif(_length GREATER width)
      string(APPEND _result "${_line}\n")
      set(_line "${rest}${_word}")
    else()
      set(_line "${_line} ${_word}")
    endif()
  endforeach()
  string(APPEND _result "${_line}\n")
  set(${out} "${_result}" PARENT_SCOPE)
endfunction()

# The README's "Formats" block: a line per reader with what it reads and its
# samples. `make readme` puts it between the README's markers.
function(_velurn_formats_markdown out)
  get_property(_formats GLOBAL PROPERTY VELURN_READER_FORMATS)
  set(_text "One reader add-on per format in `build/bin/add-ons/`; samples of our own are in\n")
  string(APPEND _text "`samples/<format>/`.\n\n")
  foreach(_fmt IN LISTS _formats)
    get_property(_title GLOBAL PROPERTY VELURN_READER_${_fmt}_TITLE)
    get_property(_summary GLOBAL PROPERTY VELURN_READER_${_fmt}_SUMMARY)
    get_property(_samples GLOBAL PROPERTY VELURN_READER_${_fmt}_SAMPLES)
    if("${_summary}" STREQUAL "")
      set(_summary "${_title}.")
    endif()
    string(REGEX REPLACE "\\.$" "" _summary "${_summary}")
    set(_shown "")
    foreach(_sample IN LISTS _samples)
      file(RELATIVE_PATH _relative ${CMAKE_SOURCE_DIR} ${_sample})
      list(APPEND _shown "`${_relative}`")
    endforeach()
    list(JOIN _shown ", " _shown)
    velurn_wrap_words(_item "`${_fmt}-reader`: ${_summary} (${_shown})." 80 "- " "  ")
    string(APPEND _text "${_item}")
  endforeach()
  set(${out} "${_text}" PARENT_SCOPE)
endfunction()

function(velurn_write_reader_tables)
  get_property(_formats GLOBAL PROPERTY VELURN_READER_FORMATS)
  set(_header "// Made by CMake from the readers' declarations (velurn_add_reader in
// addons/<fmt>/CMakeLists.txt), in their order. Not to be edited.
#pragma once

#include <string_view>
#include <vector>

namespace velurn {

struct DeclaredReader {
  std::string_view format;  // the name of its folder, addons/<format>/
  std::string_view addOn;   // the module's file name in the add-ons folder
  std::string_view title;
  std::vector<std::string_view> extensions;  // without the dot
  std::vector<std::string_view> mimeTypes;
  std::vector<std::string_view> samples;   // absolute paths, the main one first
  std::vector<std::string_view> siblings;  // absolute paths of the samples' side files
  // A fuzz input is split at its first NUL bytes into these files, the first
  // of which is parsed; empty: the input is one file.
  std::vector<std::string_view> fuzzFiles;
};

inline constexpr std::string_view kSamplesDir = \"${CMAKE_SOURCE_DIR}/samples\";

inline const std::vector<DeclaredReader>& DeclaredReaders()
{
  static const std::vector<DeclaredReader> readers = {
")
  set(_list "")
  set(_sample_lines "")
  set(_json_items "")
  foreach(_fmt IN LISTS _formats)
    foreach(_field TITLE EXTENSIONS MIME SAMPLES SIBLINGS FUZZ_FILES CORPUS CORPUS_PACKAGES
            CORPUS_REFERENCE CORPUS_TWIN COMPARE_WRITER DIR)
      get_property(_${_field} GLOBAL PROPERTY VELURN_READER_${_fmt}_${_field})
    endforeach()
    _velurn_c_string(_c_title "${_TITLE}")
    _velurn_c_strings(_c_extensions ${_EXTENSIONS})
    _velurn_c_strings(_c_mime ${_MIME})
    _velurn_c_strings(_c_samples ${_SAMPLES})
    _velurn_c_strings(_c_siblings ${_SIBLINGS})
    _velurn_c_strings(_c_fuzz ${_FUZZ_FILES})
    string(APPEND _header "      {\"${_fmt}\", \"${_fmt}-reader\", ${_c_title},\n")
    string(APPEND _header "       ${_c_extensions},\n       ${_c_mime},\n")
    string(APPEND _header "       ${_c_samples},\n       ${_c_siblings},\n       ${_c_fuzz}},\n")
    string(APPEND _list "${_fmt}\n")
    list(JOIN _MIME "," _types)
    foreach(_sample IN LISTS _SAMPLES)
      file(RELATIVE_PATH _relative ${CMAKE_SOURCE_DIR}/samples ${_sample})
      string(APPEND _sample_lines "${_fmt} ${_relative} ${_types}\n")
    endforeach()
    set(_json "    {\"format\": \"${_fmt}\", \"addOn\": \"${_fmt}-reader\"")
    foreach(_pair "title;TITLE" "dir;DIR" "corpusReference;CORPUS_REFERENCE"
            "corpusTwin;CORPUS_TWIN" "compareWriter;COMPARE_WRITER")
      list(GET _pair 0 _key)
      list(GET _pair 1 _field)
      _velurn_json_string(_value "${_${_field}}")
      string(APPEND _json ",\n     \"${_key}\": ${_value}")
    endforeach()
    foreach(_pair "extensions;EXTENSIONS" "mimeTypes;MIME" "samples;SAMPLES" "siblings;SIBLINGS"
            "fuzzFiles;FUZZ_FILES" "corpus;CORPUS" "corpusPackages;CORPUS_PACKAGES")
      list(GET _pair 0 _key)
      list(GET _pair 1 _field)
      _velurn_json_strings(_value ${_${_field}})
      string(APPEND _json ",\n     \"${_key}\": ${_value}")
    endforeach()
    string(APPEND _json "}")
    list(APPEND _json_items "${_json}")
  endforeach()
  string(APPEND _header "  };
  return readers;
}

inline const DeclaredReader* FindDeclaredReader(std::string_view format)
{
  for (const DeclaredReader& reader : DeclaredReaders())
    if (reader.format == format)
      return &reader;
  return nullptr;
}

}  // namespace velurn
")
  list(JOIN _json_items ",\n" _json_text)
  _velurn_write_if_changed(${VELURN_GENERATED_DIR}/velurn/Readers.h "${_header}")
  _velurn_write_if_changed(${CMAKE_BINARY_DIR}/readers.txt "${_list}")
  _velurn_write_if_changed(${CMAKE_BINARY_DIR}/samples.txt "${_sample_lines}")
  _velurn_write_if_changed(${CMAKE_BINARY_DIR}/readers.json "[\n${_json_text}\n]\n")
  _velurn_formats_markdown(_markdown)
  _velurn_write_if_changed(${CMAKE_BINARY_DIR}/formats.md "${_markdown}")
endfunction()
