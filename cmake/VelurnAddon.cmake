# Reader add-ons are MODULE libraries loaded with dlopen. Only the four
# contract symbols are exported (hidden visibility plus a version script).
# Their RPATH finds the libraries from lib/velurn/add-ons when installed and
# from bin/add-ons in the build tree.

set(VELURN_INSTALL_LIBDIR lib/velurn)
set(VELURN_ADDON_EXPORTS ${CMAKE_CURRENT_LIST_DIR}/addon-exports.map)

# velurn_add_addon_module(<target> OUTPUT_DIRECTORY <dir> SOURCES ...
#                         [DEFINITIONS ...] [LIBRARIES ...])
function(velurn_add_addon_module target)
  cmake_parse_arguments(ARG "" "OUTPUT_DIRECTORY" "SOURCES;DEFINITIONS;LIBRARIES" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    INSTALL_RPATH "$ORIGIN/..:$ORIGIN/../../lib"
    LINK_DEPENDS ${VELURN_ADDON_EXPORTS})
  target_link_options(${target} PRIVATE
    "LINKER:--version-script=${VELURN_ADDON_EXPORTS}" "LINKER:--no-undefined")
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  if(ARG_DEFINITIONS)
    target_compile_definitions(${target} PRIVATE ${ARG_DEFINITIONS})
  endif()
  target_link_libraries(${target} PRIVATE addon-contract ${ARG_LIBRARIES} qev platform)
endfunction()

# The one declaration of a reader; everything that lists readers (the build,
# fuzzing, tests, benches, the corpus, the file types, the desktop entries,
# the manual and the README) is made from what it records.
#
# velurn_add_reader(<fmt> SOURCES ... [LIBRARIES ...]
#                   TITLE "<format as users know it>"
#                   EXTENSIONS <ext> ...        file name extensions, no dot
#                   MIME <type> ...             the types it opens and thumbnails
#                   [MIME_INFO <file>]          the <mime-type> elements it defines
#                   SAMPLES <file> ...          its samples, under samples/
#                   [SUMMARY "<what it reads, one paragraph>"])
# builds the add-on <fmt>-reader in build/bin/add-ons/, installed in
# lib/velurn/add-ons/.
function(velurn_add_reader fmt)
  cmake_parse_arguments(ARG "" "TITLE;MIME_INFO;SUMMARY"
    "SOURCES;LIBRARIES;EXTENSIONS;MIME;SAMPLES" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "velurn_add_reader(${fmt}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  foreach(_required TITLE EXTENSIONS MIME SAMPLES)
    if("${ARG_${_required}}" STREQUAL "")
      message(FATAL_ERROR "velurn_add_reader(${fmt}): ${_required} missing")
    endif()
  endforeach()
  set(_libraries ${ARG_LIBRARIES})
  if(TARGET Sorvane)
    list(APPEND _libraries Sorvane)
  endif()
  velurn_add_addon_module(${fmt}-reader
    OUTPUT_DIRECTORY ${VELURN_ADDON_DIR}
    SOURCES ${ARG_SOURCES}
    LIBRARIES ${_libraries})
  install(TARGETS ${fmt}-reader LIBRARY DESTINATION ${VELURN_INSTALL_LIBDIR}/add-ons)
  set_property(GLOBAL APPEND PROPERTY VELURN_READERS ${fmt}-reader)
  set_property(GLOBAL APPEND PROPERTY VELURN_READER_FORMATS ${fmt})
  set(_samples "")
  foreach(_sample IN LISTS ARG_SAMPLES)
    list(APPEND _samples ${CMAKE_SOURCE_DIR}/samples/${_sample})
  endforeach()
  set(_mime_info "")
  if(ARG_MIME_INFO)
    set(_mime_info ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_MIME_INFO})
  endif()
  foreach(_field TITLE EXTENSIONS MIME SUMMARY)
    set_property(GLOBAL PROPERTY VELURN_READER_${fmt}_${_field} "${ARG_${_field}}")
  endforeach()
  set_property(GLOBAL PROPERTY VELURN_READER_${fmt}_SAMPLES "${_samples}")
  set_property(GLOBAL PROPERTY VELURN_READER_${fmt}_MIME_INFO "${_mime_info}")
  set_property(GLOBAL PROPERTY VELURN_READER_${fmt}_DIR ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()
