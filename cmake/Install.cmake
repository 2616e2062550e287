# Installation into a desktop's usual tree (`cmake --install build --prefix ...`).
#
# The game reads its sounds and the cloud picture from the folder of its own
# executable, so the executable and those files stay together in a folder of
# their own, lib/lumilap; a small launcher in bin/ starts it from there. The
# menu entry, its icon and the software centre's metainfo are named after the
# application id.
#
# The Debian package (cmake/Package.cmake) lays the same game out as Debian
# keeps games: the launcher in /usr/games, the game folder in
# /usr/lib/games/lumilap. That layout is a component of its own, left out of
# a plain installation.

include(GNUInstallDirs)

# Folders the install makes are 0755 whatever the builder's umask (Debian 13
# gives users 002, which would make them 0775 in the package too).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(LUMILAP_APP_ID org.example.Lumilap)
set(LUMILAP_INSTALL_GAMEDIR lib/lumilap CACHE STRING
    "Folder, relative to the prefix, of the executable with its sounds and clouds")
set(lumilap_packaging ${PROJECT_SOURCE_DIR}/packaging)

# The game folder in `game_dir` and its launcher in `launcher_dir`, as
# `component`; further arguments (EXCLUDE_FROM_ALL) go to every install rule.
# With both folders relative to the prefix the launcher finds the game folder
# relative to itself, so the installed tree works under any prefix; where a
# folder was given as an absolute path, that path is written in.
function(lumilap_install_game component launcher_dir game_dir)
  install(TARGETS lumilap RUNTIME DESTINATION ${game_dir} COMPONENT ${component} ${ARGN})
  install(FILES ${LUMILAP_GAME_FILES} DESTINATION ${game_dir} COMPONENT ${component} ${ARGN})

  cmake_path(IS_ABSOLUTE launcher_dir launcher_dir_is_absolute)
  cmake_path(IS_ABSOLUTE game_dir game_dir_is_absolute)
  if(launcher_dir_is_absolute OR game_dir_is_absolute)
    cmake_path(ABSOLUTE_PATH game_dir BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
               OUTPUT_VARIABLE LUMILAP_LAUNCHER_GAME_FOLDER)
  else()
    cmake_path(RELATIVE_PATH game_dir BASE_DIRECTORY ${launcher_dir} OUTPUT_VARIABLE launcher_to_game)
    set(LUMILAP_LAUNCHER_GAME_FOLDER "$here/${launcher_to_game}")
  endif()
  set(launcher ${PROJECT_BINARY_DIR}/packaging/${component}/lumilap)
  configure_file(${lumilap_packaging}/lumilap.in ${launcher} @ONLY)
  install(PROGRAMS ${launcher} DESTINATION ${launcher_dir} COMPONENT ${component} ${ARGN})
endfunction()

lumilap_install_game(desktop_tree ${CMAKE_INSTALL_BINDIR} ${LUMILAP_INSTALL_GAMEDIR})
lumilap_install_game(debian_games games lib/games/lumilap EXCLUDE_FROM_ALL)

# The shuttle icon in the hicolor theme, at each size drawn and as SVG.
foreach(size 16 32 48 64 128 256)
  install(FILES ${LUMILAP_PICTURE_DIR}/prom-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${LUMILAP_APP_ID}.png)
endforeach()
install(FILES ${LUMILAP_PICTURE_DIR}/prom.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${LUMILAP_APP_ID}.svg)

# The developer, as the AppStream of the release at hand reads it: 1.0
# (Debian 13) wants <developer id>, and calls <developer_name> deprecated;
# 0.16 (Debian 12) knows only <developer_name>. Without appstreamcli on the
# machine, the current form.
find_program(LUMILAP_APPSTREAMCLI appstreamcli)
set(appstream_version 1.0)
if(LUMILAP_APPSTREAMCLI)
  execute_process(COMMAND ${LUMILAP_APPSTREAMCLI} --version OUTPUT_VARIABLE appstream_version)
  string(REGEX MATCH "[0-9]+\\.[0-9.]+" appstream_version "${appstream_version}")
endif()
if(appstream_version VERSION_LESS 1.0)
  set(LUMILAP_METAINFO_DEVELOPER "<developer_name>Lumilap developers</developer_name>")
else()
  set(LUMILAP_METAINFO_DEVELOPER
      "<developer id=\"org.example\">\n    <name>Lumilap developers</name>\n  </developer>")
endif()
configure_file(${lumilap_packaging}/${LUMILAP_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${LUMILAP_APP_ID}.metainfo.xml @ONLY)

# Menu entry, software centre metainfo, the licence and the changelog.
install(FILES ${lumilap_packaging}/${LUMILAP_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${LUMILAP_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumilap
        RENAME copyright)

# The changelog and the manual page (section 6, games), compressed without
# name or time stamp, so that the same source always gives the same file.
find_program(LUMILAP_GZIP gzip REQUIRED)
set(docs_dir ${PROJECT_BINARY_DIR}/packaging/docs)
configure_file(${lumilap_packaging}/changelog ${docs_dir}/changelog COPYONLY)
configure_file(${lumilap_packaging}/lumilap.6.in ${docs_dir}/lumilap.6 @ONLY)
set(compressed_docs)
foreach(doc changelog lumilap.6)
  add_custom_command(
    OUTPUT ${docs_dir}/${doc}.gz
    COMMAND ${LUMILAP_GZIP} -9nkf ${docs_dir}/${doc}
    DEPENDS ${docs_dir}/${doc}
    VERBATIM)
  list(APPEND compressed_docs ${docs_dir}/${doc}.gz)
endforeach()
add_custom_target(lumilap_compressed_docs ALL DEPENDS ${compressed_docs})
install(FILES ${docs_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumilap)
install(FILES ${docs_dir}/lumilap.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
