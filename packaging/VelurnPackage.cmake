# The Debian package, built by `make deb` (CPack). Its run-time dependencies
# come from the libraries the programs and readers link (dpkg-shlibdeps),
# plus what they open at run time: Mesa draws without a GPU or display, and
# the windows' text needs a font. The MIME, desktop and icon caches are
# refreshed by the file triggers of shared-mime-info, desktop-file-utils and
# the icon theme, which watch the folders these files go to.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velurn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Velurn maintainers <maintainers@users.noreply.c-seed-17c1ec20.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for 3-D model files of many formats")
velurn_wrap_words(CPACK_PACKAGE_DESCRIPTION "Velurn shows 3-D model files: ${VELURN_FORMAT_TITLES}. \
Readers are add-ons loaded at run time\; velurn-probe runs one over files on the command line. \
Model files get thumbnails in file managers." 72 "" "")
string(STRIP "${CPACK_PACKAGE_DESCRIPTION}" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl-mesa0, libgl1-mesa-dri, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
include(CPack)
