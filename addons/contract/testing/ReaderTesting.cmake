# velurn_reader_test(<fmt> SOURCES ...): a GoogleTest executable for a reader,
# labelled reader-<fmt>, built after the add-on it loads through the harness.
function(velurn_reader_test fmt)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  set(_target ${fmt}-reader-tests)
  add_executable(${_target} ${ARG_SOURCES})
  target_include_directories(${_target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${_target} PRIVATE VELURN_ADDON_DIR="${VELURN_ADDON_DIR}"
                             VELURN_SAMPLES_DIR="${CMAKE_SOURCE_DIR}/samples")
  target_link_libraries(${_target} PRIVATE reader-host Sorvane qev platform GTest::gtest_main
                        ${ARG_LIBRARIES})
  add_dependencies(${_target} ${fmt}-reader)
  gtest_discover_tests(${_target} PROPERTIES LABELS reader-${fmt})
endfunction()
