# `cpack -G DEB` in the build folder makes niteiru_<version>_<arch>.deb.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME niteiru)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the niteiru developers")
set(CPACK_PACKAGE_CONTACT "niteiru developers <niteiru@niteiru.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "see how alike the tiles of a gray picture are")
set(CPACK_PACKAGE_DESCRIPTION
"A desktop program that cuts a 360x480 gray picture into 108 tiles of 40x40
pixels. Pick one tile as the template and a list shows every tile's likeness
score against it (1 - SAD/408000), with an optional 3x3 smoothing filter
applied 0 to 20 times. Made for learning and teaching how a simple
patch-likeness measure behaves.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME niteiru)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps, and with libqt6gui6 Qt's X11 platform
# plugin; the fonts the window names are needed at run time only. Qt's Wayland
# plugin lets it run on a Wayland desktop without X.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-ipafont-gothic")
# TIFF and WebP pictures are read through the image format plugins.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-wayland, qt6-image-formats-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The same source makes the same .deb. CPack sorts the archived files, owns
# them to root (0/0) and, when SOURCE_DATE_EPOCH is set, dates every member by
# it and leaves the time out of the gzip headers; cpack runs apart from the
# configure step, so CPackTime.cmake hands it the time chosen there.
set(CPACK_NITEIRU_SOURCE_DATE_EPOCH ${NITEIRU_SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackTime.cmake)
# The folders it makes would otherwise follow the packager's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
