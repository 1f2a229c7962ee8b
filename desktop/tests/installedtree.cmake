# Installs the build into a prefix of its own, laid out as /usr/local, and checks it as a
# desktop would see it there, and its type as in /usr, merged into the system's database. The
# machine's own MIME database is read but never written: the new ones live in WORK_DIR.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DPROGRAMS=... -DICON_SIZES=... \
#       -DMIMETYPEOF=... -P installedtree.cmake
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/expectedfiles.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/desktoplookup.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/usr/local)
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
    foreach(line "Exec=${program} %f" "Icon=${id}")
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

# Save states and Zstandard archives, named as a player would find them.
set(files ${WORK_DIR}/files)
file(WRITE ${files}/game.zs1 "bytes with no signature of any kind\n")
file(WRITE ${files}/state.zst "ZSNES Save State File V143\nthe rest of a state\n")
file(WRITE ${files}/GAME.ZST "ZSNES Save State File V143\nthe rest of a state\n")
# With no name to go by, only the signature can tell.
file(WRITE ${files}/state-without-extension "ZSNES Save State File V143\nthe rest of a state\n")
file(WRITE ${files}/plain.txt "bytes that an archive packs\n")
file(ARCHIVE_CREATE OUTPUT ${files}/archive.zst PATHS ${files}/plain.txt FORMAT raw
    COMPRESSION Zstd)
file(ARCHIVE_CREATE OUTPUT ${files}/folder.tar.zst PATHS ${files}/plain.txt FORMAT gnutar
    COMPRESSION Zstd)
foreach(archive archive.zst folder.tar.zst)
    file(READ ${files}/${archive} magic HEX LIMIT 4)
    if(NOT magic STREQUAL "28b52ffd")
        corvanta_fail("the archive fixture ${archive} starts with ${magic}")
    endif()
endforeach()
set(cases "game.zs1=application/x-zsnes-savestate" "state.zst=application/x-zsnes-savestate"
    "GAME.ZST=application/x-zsnes-savestate"
    "state-without-extension=application/x-zsnes-savestate" "archive.zst=application/zstd"
    "folder.tar.zst=application/x-zstd-compressed-tar")

corvanta_run(ignored update-mime-database ${prefix}/share/mime)
file(READ ${prefix}/share/mime/application/x-zsnes-savestate.xml type)
if(NOT type MATCHES "<comment>ZSNES save state</comment>")
    corvanta_fail("the installed type reads:\n${type}")
endif()

# The shared MIME rules keep only the heaviest glob matches before they read the contents:
# the .zst glob must weigh what Zstandard's does, or one type would take every .zst by its
# name alone.
file(STRINGS ${prefix}/share/mime/globs2 ours REGEX ":application/x-zsnes-savestate:\\*\\.zst$")
file(STRINGS /usr/share/mime/globs2 theirs REGEX ":application/zstd:\\*\\.zst$")
string(REGEX REPLACE ":.*" "" ours "${ours}")
string(REGEX REPLACE ":.*" "" theirs "${theirs}")
if(NOT ours OR NOT ours STREQUAL theirs)
    corvanta_fail("the .zst glob weighs ${ours}, Zstandard's ${theirs}")
endif()

# The prefix as under /usr/local: a database of its own, read before the machine's.
set(ENV{PATH} "${prefix}/bin:$ENV{PATH}")
corvanta_run(ignored update-desktop-database ${prefix}/share/applications)
corvanta_lookup_environment(${WORK_DIR} "${prefix}/share:/usr/share")
corvanta_check_types(${files} "beside the system's database" ${cases})
corvanta_check_open_with("from ${prefix}")

# As under /usr: one database holding the system's types and ours.
set(merged ${WORK_DIR}/merged/mime)
file(MAKE_DIRECTORY ${merged}/packages)
file(COPY /usr/share/mime/packages/freedesktop.org.xml
    ${prefix}/share/mime/packages/example.corvanta.savestate.xml DESTINATION ${merged}/packages)
corvanta_run(ignored update-mime-database ${merged})
corvanta_lookup_environment(${WORK_DIR} "${WORK_DIR}/merged")
corvanta_check_types(${files} "in the system's database" ${cases})
message(STATUS "installed tree in ${prefix} checked")
