# Installs the package with apt-get into a throwaway root of this machine's Debian release,
# made by debootstrap, starts each program there, then purges the package and its
# dependencies and checks that the root holds the same files as before. Needs root and the
# network; skipped without root or debootstrap, or where CORVANTA_NO_THROWAWAY_ROOT is set.
# CORVANTA_DEBIAN_MIRROR in the environment names another mirror.
#   cmake -DPACKAGE_DIR=... -DWORK_DIR=... -DPROGRAMS=... -P freshdebian.cmake
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/expectedfiles.cmake)

execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
find_program(DEBOOTSTRAP debootstrap PATHS /usr/sbin /sbin)
if(NOT uid STREQUAL "0")
    message(STATUS "SKIPPED: a throwaway root needs root, to make it and chroot into it")
    return()
elseif(NOT DEBOOTSTRAP)
    message(STATUS "SKIPPED: debootstrap is not installed (Debian package debootstrap)")
    return()
elseif(DEFINED ENV{CORVANTA_NO_THROWAWAY_ROOT})
    message(STATUS "SKIPPED: CORVANTA_NO_THROWAWAY_ROOT is set")
    return()
endif()
file(GLOB deb ${PACKAGE_DIR}/*.deb)
list(LENGTH deb count)
if(NOT count EQUAL 1)
    corvanta_fail("no single package in ${PACKAGE_DIR}: ${deb}")
endif()
set(mirror "$ENV{CORVANTA_DEBIAN_MIRROR}")
if(NOT mirror)
    set(mirror http://deb.debian.org/debian)
endif()

# The package's library names are the release's own (libqt6core6t64 on trixie).
cmake_host_system_information(RESULT release QUERY DISTRIB_VERSION_CODENAME)
set(root ${WORK_DIR}/root)
file(REMOVE_RECURSE ${WORK_DIR})
corvanta_run(ignored ${DEBOOTSTRAP} --variant=minbase ${release} ${root} ${mirror})

# What the root holds apart from apt's and dpkg's own records, caches and logs, one path a
# line. (A CMake list would not do: names like usr/bin/[ break it.)
function(files_of out)
    execute_process(COMMAND find . -xdev -not -type d
        -not -regex "\\./\\(var/lib/apt\\|var/lib/dpkg\\|var/cache\\|var/log\\|tmp\\)/.*"
        WORKING_DIRECTORY ${root} OUTPUT_FILE ${WORK_DIR}/${out}.unsorted RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        corvanta_fail("cannot list the files of ${root}")
    endif()
    execute_process(COMMAND sort ${WORK_DIR}/${out}.unsorted OUTPUT_FILE ${WORK_DIR}/${out})
endfunction()
files_of(before)

get_filename_component(name ${deb} NAME)
file(COPY ${deb} DESTINATION ${root}/tmp)
set(ENV{DEBIAN_FRONTEND} noninteractive)
corvanta_run(ignored chroot ${root} apt-get update)
corvanta_run(installed chroot ${root} apt-get install -y --no-install-recommends /tmp/${name})

foreach(program IN LISTS PROGRAMS)
    corvanta_run(version chroot ${root} ${program} --version)
    if(NOT version MATCHES "^${program} ")
        corvanta_fail("${program} --version in the new root: ${version}")
    endif()
    # Started without a file, a program runs until it is closed: still running when timeout
    # ends it (status 124), it has loaded its platform plugin and shown its window. A missing
    # library or plugin ends it at once.
    execute_process(COMMAND chroot ${root} env QT_QPA_PLATFORM=offscreen timeout 10 ${program}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 124)
        corvanta_fail("${program} in the new root ended with ${status}:\n${output}")
    endif()
endforeach()

corvanta_run(ignored chroot ${root} apt-get purge -y corvanta-editors)
corvanta_run(ignored chroot ${root} apt-get autoremove --purge -y)
file(REMOVE ${root}/tmp/${name})
files_of(after)
execute_process(COMMAND diff ${WORK_DIR}/before ${WORK_DIR}/after RESULT_VARIABLE status
    OUTPUT_VARIABLE changed)
if(NOT status EQUAL 0)
    corvanta_fail("the root changed (< gone, > left behind):\n${changed}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "installed, started and purged ${name} in a fresh ${release} root")
