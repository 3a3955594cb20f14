# Script mode: compare the probe's trace of INPUT with EXPECTED.
get_filename_component(_dir ${INPUT} DIRECTORY)
get_filename_component(_name ${INPUT} NAME)
execute_process(
  COMMAND ${PROBE} -s ${MODULE} ${_name}
  WORKING_DIRECTORY ${_dir}
  OUTPUT_VARIABLE _actual
  ERROR_VARIABLE _errors
  RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "addon-probe exited with ${_rc}\n${_errors}")
endif()

if("$ENV{VELURN_GOLDEN_UPDATE}" STREQUAL "1")
  file(WRITE ${EXPECTED} "${_actual}")
  message(STATUS "updated ${EXPECTED}")
  return()
endif()

if(NOT EXISTS ${EXPECTED})
  message(FATAL_ERROR "missing expected trace ${EXPECTED} (run `make golden`)")
endif()
file(READ ${EXPECTED} _wanted)
if(NOT _actual STREQUAL _wanted)
  string(MD5 _tag "${EXPECTED}")
  set(_tmp "${CMAKE_CURRENT_BINARY_DIR}/golden-${_tag}.actual")
  file(WRITE ${_tmp} "${_actual}")
  execute_process(COMMAND diff -u ${EXPECTED} ${_tmp} OUTPUT_VARIABLE _diff)
  message(FATAL_ERROR "trace differs from ${EXPECTED}:\n${_diff}${_errors}")
endif()
