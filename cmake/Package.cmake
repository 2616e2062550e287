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
# Debian's layout of a game (cmake/Install.cmake): the shared files and the
# debian_games component, in one package.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified debian_games)
# The libraries the executable links to, with the lowest versions its
# symbols need, come from dpkg-shlibdeps on the release the package is built
# on (Qt is libqt6core6 on Debian 12, libqt6core6t64 on 13); libqt6gui6 also
# brings Qt's X11 platform plugin. Added by hand is what the game loads only
# at run time: SDL2 at the first sound, Liberation Sans as the windows' font
# (version 2: fonts-liberation2 on Debian 12, fonts-liberation on 13) and
# xdg-open for the About box's links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-2.0-0 (>= 2.0.12), fonts-liberation (>= 1:2) | fonts-liberation2, xdg-utils")

# On a Wayland session without XWayland the game needs Qt's Wayland plugin;
# with XWayland it prefers X11, so the plugin is only suggested.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/\\\\.cache/")

include(CPack)
