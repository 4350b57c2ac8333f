# Install rules and the Debian packages (`make package`: CPack's DEB
# generator, one package per component):
#   ninefold-board  the game: /usr/games/janggi, its data under
#                   /usr/share/games/ninefold-board, desktop entry, icons,
#                   man page, AppStream metadata
#   janggi-server   the room service: /usr/sbin/janggi-server, its systemd
#                   unit, system user (made by postinst), options under
#                   /etc/janggi-server, logs to the journal
# Package dependencies are what dpkg-shlibdeps finds the binaries link, plus
# the files the game opens at run time (its system fonts).
include(GNUInstallDirs)

set(_pkg ${CMAKE_CURRENT_BINARY_DIR}/pkg)
set(JANGGI_DATA_DIR ${CMAKE_INSTALL_DATADIR}/games/ninefold-board)

# The game.
install(TARGETS janggi RUNTIME DESTINATION games COMPONENT game)
install(DIRECTORY ${JANGGI_ASSET_ROOT}/ DESTINATION ${JANGGI_DATA_DIR} COMPONENT game)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/icons/janggi-64.png DESTINATION ${JANGGI_DATA_DIR}
        RENAME icon.png COMPONENT game)
foreach(size IN LISTS JANGGI_ICON_SIZES)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/icons/janggi-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME janggi.png COMPONENT game)
endforeach()
install(FILES janggi.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT game)
install(FILES org.ninefoldboard.Janggi.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT game)
configure_file(org.ninefoldboard.Janggi.metainfo.xml ${_pkg}/org.ninefoldboard.Janggi.metainfo.xml
               @ONLY)
install(FILES ${_pkg}/org.ninefoldboard.Janggi.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)

# The room service.
install(TARGETS janggi-server RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR} COMPONENT server)
install(FILES janggi-server.service DESTINATION /lib/systemd/system COMPONENT server)
install(FILES janggi-server.conf version.json DESTINATION /etc/janggi-server COMPONENT server)

# Man pages and the Debian documents, compressed as Debian wants them.
find_program(JANGGI_GZIP gzip REQUIRED)
set(_docs)
function(janggi_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${JANGGI_GZIP} -9nc ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  set(_docs ${_docs} ${output} PARENT_SCOPE)
endfunction()
foreach(page janggi.6 janggi-server.8)
  configure_file(${page} ${_pkg}/${page} @ONLY)
  janggi_gzip(${_pkg}/${page} ${_pkg}/${page}.gz)
endforeach()
foreach(package ninefold-board janggi-server)
  set(PACKAGE ${package})
  # A native package's changelog is changelog.gz.
  configure_file(changelog.in ${_pkg}/${package}/changelog @ONLY)
  janggi_gzip(${_pkg}/${package}/changelog ${_pkg}/${package}/changelog.gz)
endforeach()
add_custom_target(janggi_package_docs ALL DEPENDS ${_docs})
install(FILES ${_pkg}/janggi.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${_pkg}/janggi-server.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT server)
install(FILES copyright ${_pkg}/ninefold-board/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ninefold-board COMPONENT game)
install(FILES copyright ${_pkg}/janggi-server/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/janggi-server COMPONENT server)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ninefold-board)
set(CPACK_PACKAGE_VENDOR "The Ninefold Board authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Ninefold Board maintainers <maintainers@ninefoldboard.invalid>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://ninefoldboard.invalid/")

set(CPACK_DEBIAN_GAME_PACKAGE_NAME ninefold-board)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The system fonts the labels open by path (SystemFonts.cpp): Korean, then
# the Noto families for the other languages.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-nanum, fonts-noto-core, fonts-noto-cjk")
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "libegl-mesa0, libgl1-mesa-dri, xdg-utils")
set(CPACK_COMPONENT_GAME_DESCRIPTION
    "Janggi (Korean chess) against the computer, a friend or online\n\
Ninefold Board is a game of Janggi, the Korean chess of the nine-point\n\
palace: play the computer at six strengths, two players on one device, or a\n\
randomly matched opponent of similar grade online; save finished games and\n\
replay them; climb a grade ladder from grade 0 to 17.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME janggi-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_COMPONENT_SERVER_DESCRIPTION
    "room service for online Ninefold Board matches\n\
The room service that matches players of the Ninefold Board Janggi game into\n\
rooms of two and relays their moves over WebSocket; it also serves the\n\
version document the game asks for at start-up. It runs as a systemd service\n\
under its own system user.")
set(_control ${CMAKE_CURRENT_SOURCE_DIR}/debian/janggi-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${_control}/postinst ${_control}/prerm ${_control}/postrm ${_control}/conffiles)

include(CPack)
