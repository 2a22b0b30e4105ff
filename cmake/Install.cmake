# Where the programs find their data, how they install, and the Debian package.
#
# Data names are relative to a data root holding Data/, Assets/ and src/*.glsl (see
# src/platform/DataFolders.h): the checkout is one, and an install lays the same three out under
# share/tovelune. The programs find an install's data from their own folder too
# (<prefix>/bin/../share/tovelune), so a prefix may be moved, and a package installs under /usr.

include(GNUInstallDirs)

set(TOVELUNE_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/tovelune)
install(TARGETS tovelune tovelune-replay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Data ${CMAKE_SOURCE_DIR}/Assets DESTINATION ${TOVELUNE_DATA_DESTINATION})
file(GLOB TOVELUNE_SHADER_PROGRAMS ${CMAKE_SOURCE_DIR}/src/*.glsl)
install(FILES ${TOVELUNE_SHADER_PROGRAMS} DESTINATION ${TOVELUNE_DATA_DESTINATION}/src)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tovelune.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/Assets/Icons/tovelune-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tovelune.png)
endforeach()

# cpack -G DEB in the build folder (scripts/make-deb.sh): a package for Debian 12 that installs
# under /usr, its library dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovelune)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Side-on platform game: a cat runs, jumps, collects toys and dodges hazards")
set(CPACK_PACKAGE_CONTACT "Tovelune developers <tovelune@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The OpenGL driver the window needs is loaded at run time, so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri")
include(CPack)
