# Builds the Debian package into a folder of its own and checks its control fields, its files,
# what a double-click on a state opens once it is installed, and what lintian says of it.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DSOURCE_DIR=... -DPROGRAMS=... -DICON_SIZES=...
#       -DVERSION=... -P package.cmake
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/expectedfiles.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/desktoplookup.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
corvanta_run(ignored cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR})
file(GLOB debs ${WORK_DIR}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
    corvanta_fail("cpack made ${count} packages: ${debs}")
endif()
corvanta_run(architecture dpkg --print-architecture)
string(STRIP "${architecture}" architecture)
if(NOT debs STREQUAL "${WORK_DIR}/corvanta-editors_${VERSION}_${architecture}.deb")
    corvanta_fail("the package is named ${debs}")
endif()
set(deb ${debs})

function(field name out)
    corvanta_run(value dpkg-deb --field ${deb} ${name})
    string(STRIP "${value}" value)
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

foreach(expected "Package=corvanta-editors" "Version=${VERSION}"
        "Architecture=${architecture}" "Section=utils" "Priority=optional"
        "Homepage=https://www.corvanta.example/"
        "Maintainer=Corvanta editors team <maintainers@corvanta.example>")
    string(REPLACE "=" ";" expected "${expected}")
    list(GET expected 0 name)
    list(GET expected 1 value)
    field(${name} actual)
    if(NOT actual STREQUAL value)
        corvanta_fail("${name} is \"${actual}\", not \"${value}\"")
    endif()
endforeach()

# The libraries come from dpkg-shlibdeps, under whatever names this release gives their
# packages (libqt6core6 on bookworm, libqt6core6t64 on trixie): dpkg tells which package holds
# each library the programs link. The fonts, which nothing links, come from the fonts group of
# debian-packages.txt.
field(Depends depends)
include(${SOURCE_DIR}/cmake/debianpackages.cmake)
corvanta_debian_packages(fonts ${SOURCE_DIR}/debian-packages.txt fonts)
if(NOT fonts)
    corvanta_fail("debian-packages.txt lists no fonts")
endif()
corvanta_run(multiarch dpkg-architecture -qDEB_HOST_MULTIARCH)
string(STRIP "${multiarch}" multiarch)
set(libraries)
foreach(library libc.so.6 libstdc++.so.6 libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6)
    corvanta_run(owner dpkg-query --search "*/${multiarch}/${library}")
    string(REGEX MATCH "^[^:,]+" owner "${owner}")
    list(APPEND libraries ${owner})
endforeach()
foreach(package IN LISTS fonts libraries)
    string(REGEX REPLACE "([.+])" "\\\\\\1" pattern "${package}")
    if(NOT depends MATCHES "(^|, )${pattern}( \\(>= [^)]+\\))?(,|$)")
        corvanta_fail("Depends lacks ${package}: ${depends}")
    endif()
endforeach()

field(Description description)
string(REPLACE "\n" ";" lines "${description}")
list(LENGTH lines count)
list(GET lines 0 synopsis)
list(GET lines 1 first)
if(count LESS 5 OR NOT synopsis STREQUAL "editors for the save states of a seafaring console game"
        OR NOT first MATCHES "^ [^ .]")
    corvanta_fail("the description reads:\n${description}")
endif()

# Files, owners and modes: the programs executable, all else read-only, all owned by root.
corvanta_run(listing dpkg-deb --contents ${deb})
string(REPLACE "\n" ";" listing "${listing}")
set(found)
foreach(line IN LISTS listing)
    if(line STREQUAL "" OR line MATCHES "^d")
        continue()
    endif()
    if(NOT line MATCHES "^(-rw[-x]r-[-x]r-[-x]) root/root +[0-9]+ [-0-9]+ [0-9:]+ \\./usr/(.*)$")
        corvanta_fail("unexpected entry: ${line}")
    endif()
    set(mode ${CMAKE_MATCH_1})
    set(path ${CMAKE_MATCH_2})
    if(path MATCHES "^bin/")
        set(wanted "-rwxr-xr-x")
    else()
        set(wanted "-rw-r--r--")
    endif()
    if(NOT mode STREQUAL wanted)
        corvanta_fail("${path} has mode ${mode}")
    endif()
    list(APPEND found ${path})
endforeach()
list(SORT found)
corvanta_check_files("${found}" "the package contents")

# Removing the package must leave nothing: it brings no scripts that could make files.
corvanta_run(control dpkg-deb --info ${deb})
if(control MATCHES "(preinst|postinst|prerm|postrm)")
    corvanta_fail("the package has maintainer scripts:\n${control}")
endif()

# What a double-click on a state opens once the package is in /usr, with the database and the
# menu's cache brought up to date as dpkg's triggers would: the package's files unpacked, the
# system's types beside them.
set(root ${WORK_DIR}/root)
corvanta_run(ignored dpkg-deb --extract ${deb} ${root})
file(COPY /usr/share/mime/packages/freedesktop.org.xml DESTINATION ${root}/usr/share/mime/packages)
corvanta_run(ignored update-mime-database ${root}/usr/share/mime)
corvanta_run(ignored update-desktop-database ${root}/usr/share/applications)
set(ENV{PATH} "${root}/usr/bin:$ENV{PATH}")
corvanta_lookup_environment(${WORK_DIR} ${root}/usr/share)
corvanta_check_open_with("from the package")

corvanta_run(said lintian --fail-on error --tag-display-limit 0 ${deb})
message(STATUS "lintian on ${deb}:\n${said}")
