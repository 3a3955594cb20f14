# libplatform-ui: the GUI kits (graphics, app, display, interface, opengl) and the
# headless driver that tests and the snapshot mode use to read and feed windows.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VELURN_UI REQUIRED IMPORTED_TARGET sdl2 egl gl glu freetype2 fontconfig libpng)
pkg_check_modules(VELURN_X11 IMPORTED_TARGET x11)

# The widgets live beside the core classes in interface/ and join by glob.
file(GLOB _platform_ui_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/app/*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphics/*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/interface/*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/opengl/*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/headless/*.cpp)

add_library(platform-ui SHARED ${_platform_ui_sources})
target_include_directories(platform-ui PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform-ui PUBLIC platform PRIVATE PkgConfig::VELURN_UI)
if(VELURN_X11_FOUND)
  # Reads the modifier keys during a drop, when the window has no focus.
  target_link_libraries(platform-ui PRIVATE PkgConfig::VELURN_X11)
  target_compile_definitions(platform-ui PRIVATE VELURN_HAVE_X11=1)
endif()
