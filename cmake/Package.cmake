# The Debian package: `cpack -G DEB` in the build folder makes
# lumilap_<version>_<arch>.deb from what cmake/Install.cmake installs.

set(CPACK_PACKAGE_NAME lumilap)
set(CPACK_PACKAGE_VENDOR "Lumilap developers")
set(CPACK_PACKAGE_CONTACT "Lumilap developers <lumilap@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://example.org/lumilap)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: collect the stars before the time runs out")
set(CPACK_PACKAGE_DESCRIPTION
    "Steer a small red vehicle over the night sky with the arrow keys and collect\n\
the blinking gold star before the clock runs out; driving onto the wandering\n\
smiley gives more time. The user interface is in Polish.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed files carry no debug information; the build folder keeps it.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME lumilap)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Written out rather than discovered, so the package is the same wherever it
# is built. The libraries' lowest versions are what dpkg-shlibdeps finds for
# the executable on Debian 12 (Qt at least the 6.4 the build asks for); the
# platform plugins draw the windows, SDL2 is loaded at the first sound and
# Liberation Sans is the windows' font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 5), \
libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), \
qt6-qpa-plugins (>= 6.4), libsdl2-2.0-0 (>= 2.0.12), libjpeg62-turbo (>= 1.3.1), \
fonts-liberation2")

# On a Wayland session without XWayland the game needs Qt's Wayland plugin;
# with XWayland it prefers X11, so the plugin is only suggested.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/\\\\.cache/")

include(CPack)
