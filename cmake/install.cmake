# What `cmake --install` puts under the prefix, and the Debian package CPack
# makes of it (scripts/package.sh): the game binary, its art, a launcher that
# starts the game in its art folder, the desktop entry with its icon and
# AppStream metadata, the manual page, the copyright and the changelog.
include(GNUInstallDirs)

# Installing (and CPack, which installs) takes what is built and does not
# build the whole tree first: scripts/package.sh builds just the game, its art,
# the icon and the documents, so packaging needs none of the tests built.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The game itself is started only by the launcher: libexec/ppiyakkwang.
# Debian's policy puts a game in games/ and its data in share/games/; a
# prefix of one's own (~/.local) has bin/ on the PATH and no games/.
option(PPIYAK_GAMES_DIRS "Install the launcher in games/ and the art in share/games/" OFF)
set(PPIYAK_GAME_INSTALL_DIR ${CMAKE_INSTALL_LIBEXECDIR}/ppiyakkwang)
if(PPIYAK_GAMES_DIRS)
  set(PPIYAK_LAUNCHER_INSTALL_DIR games)
  set(PPIYAK_ART_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/games/ppiyakkwang)
else()
  set(PPIYAK_LAUNCHER_INSTALL_DIR ${CMAKE_INSTALL_BINDIR})
  set(PPIYAK_ART_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/ppiyakkwang)
endif()
# The AppStream component id, which also names its file.
set(PPIYAK_APPSTREAM_ID example.c_seed_ca3d5a8e.ppiyakkwang)

# The launcher finds the game and the art relative to itself.
file(RELATIVE_PATH LAUNCHER_TO_GAME /${PPIYAK_LAUNCHER_INSTALL_DIR} /${PPIYAK_GAME_INSTALL_DIR}/ppiyakkwang)
file(RELATIVE_PATH LAUNCHER_TO_ART /${PPIYAK_LAUNCHER_INSTALL_DIR} /${PPIYAK_ART_INSTALL_DIR})
configure_file(${PROJECT_SOURCE_DIR}/packaging/ppiyakkwang.in ${PROJECT_BINARY_DIR}/packaging/ppiyakkwang @ONLY)

# The changelog and the manual page go compressed as Debian has them: gzip -9
# with no name or time in the header, so every build gives the same bytes.
function(ppiyak_gzip source output)
  get_filename_component(name ${output} NAME_WLE)
  set(copy ${PROJECT_BINARY_DIR}/packaging/${name})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND gzip -9nf ${copy}
    DEPENDS ${source}
    VERBATIM)
endfunction()
set(PPIYAK_CHANGELOG_GZ ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
ppiyak_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${PPIYAK_CHANGELOG_GZ})
add_custom_target(ppiyak_package_docs ALL DEPENDS ${PPIYAK_CHANGELOG_GZ})

install(TARGETS ppiyakkwang RUNTIME DESTINATION ${PPIYAK_GAME_INSTALL_DIR})
# A stripped install (CPack's) also drops the compiler's notes, as dh_strip does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${PPIYAK_GAME_INSTALL_DIR}/ppiyakkwang\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/ppiyakkwang DESTINATION ${PPIYAK_LAUNCHER_INSTALL_DIR})
install(FILES ${PPIYAK_ART_FILES} DESTINATION ${PPIYAK_ART_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/ppiyakkwang.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${PPIYAK_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${PPIYAK_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
# The manual page names the art folder under the prefix it goes to, which
# `cmake --install --prefix` can change after configuring: it is made as it
# is installed.
set(PPIYAK_MANUAL ${PROJECT_BINARY_DIR}/packaging/manual/ppiyakkwang.6)
install(CODE "
  set(PROJECT_VERSION ${PROJECT_VERSION})
  set(PPIYAK_ART_FULL_DIR \"\${CMAKE_INSTALL_PREFIX}/${PPIYAK_ART_INSTALL_DIR}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/ppiyakkwang.6.in\" \"${PPIYAK_MANUAL}\" @ONLY)
  execute_process(COMMAND gzip -9nf \"${PPIYAK_MANUAL}\" COMMAND_ERROR_IS_FATAL ANY)
  file(INSTALL \"${PPIYAK_MANUAL}.gz\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man6\")")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PPIYAK_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ppiyakkwang)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small arcade game with a Korean interface: a chicken with a toy hammer")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/packaging/description.txt)
set(CPACK_PACKAGE_CONTACT "ppiyakkwang developers <maintainers@users.noreply.c-seed-ca3d5a8e.example>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# NanumGothicCoding, the Korean font the layer asks fontconfig for; since
# Debian 12 it is in fonts-nanum (fonts-nanum-coding is only a transitional
# package that pulls that in).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-nanum (>= 20200506)")
include(CPack)
