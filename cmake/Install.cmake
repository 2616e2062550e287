# Installation into a desktop's usual tree (`cmake --install build --prefix ...`).
#
# The game reads its sounds and the cloud picture from the folder of its own
# executable, so the executable and those files stay together in a folder of
# their own, lib/lumilap; a small launcher in bin/ starts it from there. The
# menu entry, its icon and the software centre's metainfo are named after the
# application id.

include(GNUInstallDirs)

set(LUMILAP_APP_ID org.example.Lumilap)
set(LUMILAP_INSTALL_GAMEDIR lib/lumilap CACHE STRING
    "Folder, relative to the prefix, of the executable with its sounds and clouds")
set(lumilap_packaging ${PROJECT_SOURCE_DIR}/packaging)

# The game folder.
install(TARGETS lumilap RUNTIME DESTINATION ${LUMILAP_INSTALL_GAMEDIR})
install(FILES ${LUMILAP_GAME_FILES} DESTINATION ${LUMILAP_INSTALL_GAMEDIR})

# The launcher. With both folders relative to the prefix it finds the game
# folder relative to itself, so the installed tree works under any prefix;
# where a folder was given as an absolute path, that path is written in.
cmake_path(IS_ABSOLUTE CMAKE_INSTALL_BINDIR bindir_is_absolute)
cmake_path(IS_ABSOLUTE LUMILAP_INSTALL_GAMEDIR gamedir_is_absolute)
if(bindir_is_absolute OR gamedir_is_absolute)
  cmake_path(ABSOLUTE_PATH LUMILAP_INSTALL_GAMEDIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
             OUTPUT_VARIABLE LUMILAP_LAUNCHER_GAME_FOLDER)
else()
  cmake_path(RELATIVE_PATH LUMILAP_INSTALL_GAMEDIR BASE_DIRECTORY ${CMAKE_INSTALL_BINDIR}
             OUTPUT_VARIABLE launcher_to_game)
  set(LUMILAP_LAUNCHER_GAME_FOLDER "$here/${launcher_to_game}")
endif()
configure_file(${lumilap_packaging}/lumilap.in ${PROJECT_BINARY_DIR}/packaging/lumilap @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/lumilap DESTINATION ${CMAKE_INSTALL_BINDIR})

# The shuttle icon in the hicolor theme, at each size drawn and as SVG.
foreach(size 16 32 48 64 128 256)
  install(FILES ${LUMILAP_PICTURE_DIR}/prom-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${LUMILAP_APP_ID}.png)
endforeach()
install(FILES ${LUMILAP_PICTURE_DIR}/prom.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${LUMILAP_APP_ID}.svg)

# Menu entry, software centre metainfo, the licence and the changelog.
install(FILES ${lumilap_packaging}/${LUMILAP_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${lumilap_packaging}/${LUMILAP_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumilap
        RENAME copyright)
# The changelog, compressed without name or time stamp, so that the same
# source always gives the same file.
find_program(LUMILAP_GZIP gzip REQUIRED)
set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog)
add_custom_command(
  OUTPUT ${changelog}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${lumilap_packaging}/changelog ${changelog}
  COMMAND ${LUMILAP_GZIP} -9nf ${changelog}
  DEPENDS ${lumilap_packaging}/changelog
  VERBATIM)
add_custom_target(lumilap_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumilap)
