# Installs the build into a prefix of its own and checks it as a desktop would see it. The
# machine's own MIME database is read but never written: the new one lives in the prefix.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DPROGRAMS=... -DICON_SIZES=... \
#       -DMIMETYPEOF=... -P installedtree.cmake
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/expectedfiles.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
corvanta_run(ignored ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# Every file in its place, and nothing else.
file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${prefix} ${prefix}/*)
list(SORT found)
corvanta_check_files("${found}" "the installed files")

foreach(program IN LISTS PROGRAMS)
    set(id example.corvanta.${program})
    corvanta_run(version ${prefix}/bin/${program} --version)
    if(NOT version MATCHES "^${program} [0-9]")
        corvanta_fail("${program} --version says: ${version}")
    endif()

    corvanta_run(output desktop-file-validate ${prefix}/share/applications/${id}.desktop)
    if(output MATCHES "error:")
        corvanta_fail("${id}.desktop:\n${output}")
    endif()
    file(STRINGS ${prefix}/share/applications/${id}.desktop entry)
    foreach(line "Exec=${program} %f" "Icon=${id}" "MimeType=application/x-zsnes-savestate;")
        if(NOT line IN_LIST entry)
            corvanta_fail("${id}.desktop lacks ${line}")
        endif()
    endforeach()

    corvanta_run(output appstreamcli validate --no-net ${prefix}/share/metainfo/${id}.metainfo.xml)

    # A PNG keeps its width and height at bytes 16 to 23.
    foreach(size IN LISTS ICON_SIZES)
        file(READ ${prefix}/share/icons/hicolor/${size}x${size}/apps/${id}.png header HEX
            OFFSET 0 LIMIT 24)
        math(EXPR side "${size}" OUTPUT_FORMAT HEXADECIMAL)
        string(REGEX REPLACE "^0x" "" side "${side}")
        string(LENGTH "${side}" length)
        math(EXPR pad "8 - ${length}")
        string(REPEAT "0" ${pad} zeros)
        set(side "${zeros}${side}")
        if(NOT header MATCHES "^89504e470d0a1a0a.*49484452${side}${side}$")
            corvanta_fail("${id}.png at ${size}: header ${header}")
        endif()
    endforeach()
    file(READ ${prefix}/share/icons/hicolor/scalable/apps/${id}.svg svg)
    if(NOT svg MATCHES "<svg" OR svg MATCHES "<image")
        corvanta_fail("${id}.svg is not a vector drawing")
    endif()
endforeach()

# Save states and a Zstandard archive, named as a player would find them.
set(files ${WORK_DIR}/files)
file(WRITE ${files}/game.zs1 "bytes with no signature of any kind\n")
file(WRITE ${files}/state.zst "ZSNES Save State File V143\nthe rest of a state\n")
file(WRITE ${files}/GAME.ZST "ZSNES Save State File V143\nthe rest of a state\n")
# With no name to go by, only the signature can tell.
file(WRITE ${files}/state-without-extension "ZSNES Save State File V143\nthe rest of a state\n")
file(WRITE ${files}/plain.txt "bytes that an archive packs\n")
file(ARCHIVE_CREATE OUTPUT ${files}/archive.zst PATHS ${files}/plain.txt FORMAT raw
    COMPRESSION Zstd)
file(READ ${files}/archive.zst magic HEX LIMIT 4)
if(NOT magic STREQUAL "28b52ffd")
    corvanta_fail("the archive fixture starts with ${magic}")
endif()

corvanta_run(ignored update-mime-database ${prefix}/share/mime)
file(READ ${prefix}/share/mime/application/x-zsnes-savestate.xml type)
if(NOT type MATCHES "<comment>ZSNES save state</comment>")
    corvanta_fail("the installed type reads:\n${type}")
endif()

# As a desktop reads it after installing into the prefix: the prefix's database before the
# machine's. GLib settles a name that two types claim by the contents.# The shared MIME rules keep only the heaviest glob matches before it reads the contents: the .zst glob
# must weigh what Zstandard's does, or one type would take every .zst by its name alone.
file(STRINGS ${prefix}/share/mime/globs2 ours REGEX ":application/x-zsnes-savestate:\\*\\.zst$")
file(STRINGS /usr/share/mime/globs2 theirs REGEX ":application/zstd:\\*\\.zst$")
string(REGEX REPLACE ":.*" "" ours "${ours}")
string(REGEX REPLACE ":.*" "" theirs "${theirs}")
if(NOT ours OR NOT ours STREQUAL theirs)
    corvanta_fail("the .zst glob weighs ${ours}, Zstandard's ${theirs}")
endif()

set(ENV{XDG_DATA_HOME} "${WORK_DIR}/no-data-home")
set(ENV{XDG_DATA_DIRS} "${prefix}/share:/usr/share")
set(cases "game.zs1=application/x-zsnes-savestate" "state.zst=application/x-zsnes-savestate"
    "GAME.ZST=application/x-zsnes-savestate"
    "state-without-extension=application/x-zsnes-savestate" "archive.zst=application/zstd")
foreach(case IN LISTS cases)
    string(REPLACE "=" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 type)
    corvanta_run(info gio info -a standard::content-type ${files}/${name})
    if(NOT info MATCHES "standard::content-type: ${type}\n")
        corvanta_fail("GLib types ${name} not as ${type}:\n${info}")
    endif()
endforeach()

# As a package installs it: one database holding the system's types and ours, read by GLib
# and by Qt. (With two databases Qt lets the first one's glob hide the second's: a .zst
# would be a state whatever it holds, so a tree outside /usr misleads Qt programs.)
set(merged ${WORK_DIR}/merged/mime)
file(MAKE_DIRECTORY ${merged}/packages)
file(COPY /usr/share/mime/packages/freedesktop.org.xml
    ${prefix}/share/mime/packages/example.corvanta.savestate.xml DESTINATION ${merged}/packages)
corvanta_run(ignored update-mime-database ${merged})
set(ENV{XDG_DATA_DIRS} "${WORK_DIR}/merged")
set(names)
foreach(case IN LISTS cases)
    string(REPLACE "=" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 type)
    list(APPEND names ${files}/${name})
    corvanta_run(info gio info -a standard::content-type ${files}/${name})
    if(NOT info MATCHES "standard::content-type: ${type}\n")
        corvanta_fail("GLib types ${name} not as ${type} in one database:\n${info}")
    endif()
endforeach()
corvanta_run(typed ${MIMETYPEOF} ${names})
string(REPLACE "\n" ";" typed "${typed}")
foreach(case IN LISTS cases)
    list(POP_FRONT typed answer)
    string(REPLACE "=" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 type)
    if(NOT answer STREQUAL type)
        corvanta_fail("Qt types ${name} as ${answer}, not ${type}")
    endif()
endforeach()
set(ENV{XDG_DATA_DIRS} "${prefix}/share:/usr/share")

# The file manager offers all three editors for a state; it hides an entry whose TryExec
# program is not on the path.
set(ENV{PATH} "${prefix}/bin:$ENV{PATH}")
corvanta_run(ignored update-desktop-database ${prefix}/share/applications)
corvanta_run(offered gio mime application/x-zsnes-savestate)
foreach(program IN LISTS PROGRAMS)
    if(NOT offered MATCHES "example.corvanta.${program}.desktop")
        corvanta_fail("${program} is not offered for a state:\n${offered}")
    endif()
endforeach()
message(STATUS "installed tree in ${prefix} checked")
