# velurn_golden_trace(NAME <n> READER <fmt> INPUT <file> EXPECTED <file> [LABEL <l>])
#
# Runs `addon-probe -s <fmt>-reader <input>` from the input's directory, with
# the input named by its file name so the trace does not depend on where the
# checkout lives, and compares standard output with EXPECTED.
# Regenerate the expected files with `make golden` (it runs the tests labelled
# "golden" with VELURN_GOLDEN_UPDATE=1, which rewrites EXPECTED instead of
# comparing).

set(VELURN_GOLDEN_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/RunGoldenTrace.cmake)

function(velurn_golden_trace)
  cmake_parse_arguments(ARG "" "NAME;READER;INPUT;EXPECTED;LABEL" "" ${ARGN})
  foreach(_req NAME READER INPUT EXPECTED)
    if("${ARG_${_req}}" STREQUAL "")  # "off" is a reader name, not false
      message(FATAL_ERROR "velurn_golden_trace: ${_req} is required")
    endif()
  endforeach()
  get_filename_component(_input ${ARG_INPUT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(_expected ${ARG_EXPECTED} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  add_test(NAME ${ARG_NAME}
    COMMAND ${CMAKE_COMMAND}
      -DPROBE=$<TARGET_FILE:addon-probe>
      -DMODULE=$<TARGET_FILE:${ARG_READER}-reader>
      -DINPUT=${_input}
      -DEXPECTED=${_expected}
      -P ${VELURN_GOLDEN_SCRIPT})
  set(_labels golden)
  if(ARG_LABEL)
    list(APPEND _labels ${ARG_LABEL})
  endif()
  set_tests_properties(${ARG_NAME} PROPERTIES LABELS "${_labels}")
endfunction()
