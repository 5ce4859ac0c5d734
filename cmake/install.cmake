# What `cmake --install` puts under the prefix, and the Debian package CPack
# makes of it (scripts/package.sh): the game binary in lib/ppiyakkwang, its
# art in share/ppiyakkwang, bin/ppiyakkwang (a launcher that starts the game
# in its art folder), the desktop entry and the icon in the hicolor theme.
include(GNUInstallDirs)

# Installing (and CPack, which installs) takes what is built and does not
# build the whole tree first: scripts/package.sh builds just the game, its art
# and the icon, so packaging needs none of the tests built.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(PPIYAK_GAME_INSTALL_DIR lib/ppiyakkwang)
set(PPIYAK_ART_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/ppiyakkwang)

# The launcher finds the game and the art relative to itself.
file(RELATIVE_PATH LAUNCHER_TO_GAME /${CMAKE_INSTALL_BINDIR} /${PPIYAK_GAME_INSTALL_DIR}/ppiyakkwang)
file(RELATIVE_PATH LAUNCHER_TO_ART /${CMAKE_INSTALL_BINDIR} /${PPIYAK_ART_INSTALL_DIR})
configure_file(${PROJECT_SOURCE_DIR}/packaging/ppiyakkwang.in ${PROJECT_BINARY_DIR}/packaging/ppiyakkwang @ONLY)

install(TARGETS ppiyakkwang RUNTIME DESTINATION ${PPIYAK_GAME_INSTALL_DIR})
install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/ppiyakkwang DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PPIYAK_ART_FILES} DESTINATION ${PPIYAK_ART_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/ppiyakkwang.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${PPIYAK_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ppiyakkwang)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small arcade game with a Korean interface: a chicken with a toy hammer")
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
