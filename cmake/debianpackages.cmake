# Reads a group of debian-packages.txt as build.sh does: the group's own line, and the line
# for the release this machine runs, if there is one.
#   corvanta_debian_packages(<out> <debian-packages.txt> <group>)
function(corvanta_debian_packages out file group)
    cmake_host_system_information(RESULT codename QUERY DISTRIB_VERSION_CODENAME)
    file(STRINGS ${file} lines REGEX "^${group}( \\(${codename}\\))?:")
    set(packages)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[^:]*:[ \t]*" "" line "${line}")
        separate_arguments(line UNIX_COMMAND "${line}")
        list(APPEND packages ${line})
    endforeach()
    set(${out} ${packages} PARENT_SCOPE)
endfunction()
