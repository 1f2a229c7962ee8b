# One Debian package of the three editors: `cpack -G DEB` in the build folder, or
# `./build.sh package`.

# The programs name their fonts by family, and Debian installs those with font packages that
# no library links: the package depends on the "fonts" group of debian-packages.txt for the
# release it is built on, from which build.sh installs them too.
include(${CMAKE_CURRENT_LIST_DIR}/debianpackages.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/debian-packages.txt)
corvanta_debian_packages(CORVANTA_FONT_PACKAGES ${PROJECT_SOURCE_DIR}/debian-packages.txt fonts)
if(NOT CORVANTA_FONT_PACKAGES)
    message(FATAL_ERROR "debian-packages.txt names no fonts package")
endif()
list(JOIN CORVANTA_FONT_PACKAGES ", " corvanta_font_depends)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvanta-editors)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Corvanta editors team")
set(CPACK_PACKAGE_CONTACT "Corvanta editors team <maintainers@corvanta.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editors for the save states of a seafaring console game")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Editors for a game, not a game: Debian keeps games' programs in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.corvanta.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${corvanta_font_depends}")
# The extended description below the summary; CPack puts a space before each line and a dot
# on the empty ones.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Three small desktop programs that open one of an emulator's save states
(*.zs0 to *.zs9, *.zst) of a seafaring console game, show a fixed set of
the game's values in one window, hold typed numbers within their ranges and
write the values back in place: every other byte of the file stays as it
was.

 * rosterpad edits the 120 members of the party, one tab each;
 * ledgerpad edits wind, cargo, flag, chest, fame with six nations, gold,
   days at sea and the first port's name;
 * harborpad edits the 130 ports: each one's name and whether it has been
   found.

Each has a menu entry and opens a state from the file manager, from its
command line or dropped on its window.")

include(CPack)
