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
# the manual and the README) is made from what it records
# (cmake/VelurnReaders.cmake).
#
# velurn_add_reader(<fmt> SOURCES ... [LIBRARIES ...]
#                   TITLE "<format as users know it>"
#                   EXTENSIONS <ext> ...        file name extensions, no dot
#                   MIME <type> ...             the types it opens and thumbnails
#                   [MIME_INFO <file>]          the <mime-type> elements it defines
#                   SAMPLES <file> ...          its samples, under samples/, the
#                                               main one first
#                   [SIBLINGS <glob> ...]       the samples' side files, under samples/
#                   [SUMMARY "<what it reads, one paragraph>"]
#                   [FUZZ_FILES <name> ...]     a fuzz input is split at its first
#                                               NUL bytes into these files, the
#                                               first is parsed (default: one file)
#                   [CORPUS <glob> ...]         real files of other programs
#                                               (`make corpus`), besides the samples
#                   [CORPUS_PACKAGES <package> ...]  the Debian packages they come from
#                   [CORPUS_REFERENCE <name>]   what their face counts are checked
#                                               against: a counter of tests/corpus
#                                               (lib3ds, libg3d) or a file of counts
#                                               in the reader's folder
#                   [CORPUS_TWIN <suffix>]      a file <name><suffix>.<ext> reads as
#                                               its twin <name>.<ext>
#                   [COMPARE_WRITER <source>])  the generator of the comparison
#                                               bench's files (bench/compare)
# builds the add-on <fmt>-reader in build/bin/add-ons/, installed in
# lib/velurn/add-ons/.
function(velurn_add_reader fmt)
  cmake_parse_arguments(ARG "" "TITLE;MIME_INFO;SUMMARY;CORPUS_REFERENCE;CORPUS_TWIN;COMPARE_WRITER"
    "SOURCES;LIBRARIES;EXTENSIONS;MIME;SAMPLES;SIBLINGS;FUZZ_FILES;CORPUS;CORPUS_PACKAGES" ${ARGN})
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
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/samples/${_sample})
      message(FATAL_ERROR "velurn_add_reader(${fmt}): no sample samples/${_sample}")
    endif()
    list(APPEND _samples ${CMAKE_SOURCE_DIR}/samples/${_sample})
  endforeach()
  set(_siblings "")
  foreach(_glob IN LISTS ARG_SIBLINGS)
    file(GLOB _found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/samples/${_glob})
    list(APPEND _siblings ${_found})
  endforeach()
  list(SORT _siblings)
  foreach(_field MIME_INFO COMPARE_WRITER)
    set(_file_${_field} "")
    if(ARG_${_field})
      set(_file_${_field} ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_${_field}})
    endif()
  endforeach()
  # A counts file lives in the reader's folder; a counter's name stays a name.
  set(_reference "${ARG_CORPUS_REFERENCE}")
  if(_reference AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_reference})
    set(_reference ${CMAKE_CURRENT_SOURCE_DIR}/${_reference})
  endif()
  foreach(_field TITLE EXTENSIONS MIME SUMMARY FUZZ_FILES CORPUS CORPUS_PACKAGES CORPUS_TWIN)
    set_property(GLOBAL PROPERTY VELURN_READER_${fmt}_${_field} "${ARG_${_field}}")
  endforeach()
  set_property(GLOBAL PROPERTY VELURN_READER_${fmt}_SAMPLES "${_samples}")
  set_property(GLOBAL PROPERTY VELURN_READER_${fmt}_SIBLINGS "${_siblings}")
  set_property(GLOBAL PROPERTY VELURN_READER_${fmt}_MIME_INFO "${_file_MIME_INFO}")
  set_property(GLOBAL PROPERTY VELURN_READER_${fmt}_COMPARE_WRITER "${_file_COMPARE_WRITER}")
  set_property(GLOBAL PROPERTY VELURN_READER_${fmt}_CORPUS_REFERENCE "${_reference}")
  set_property(GLOBAL PROPERTY VELURN_READER_${fmt}_DIR ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# velurn_depends_on_readers(<target>): <target> is built after every declared
# reader, once all are declared (readers declared after it included).
function(velurn_depends_on_readers target)
  # A deferred call's arguments are read when it runs: the name goes in as text.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _velurn_depend_on_readers [[${target}]])")
endfunction()

function(_velurn_depend_on_readers target)
  get_property(_readers GLOBAL PROPERTY VELURN_READERS)
  if(_readers)
    add_dependencies(${target} ${_readers})
  endif()
endfunction()
