# How a desktop finds the type of a file and the program that opens it, asked of the tools
# desktops use: GLib (gio), Qt (through MIMETYPEOF) and xdg-utils.

# Makes the lookups read only the databases under the folders of `data_dirs`, in their order,
# and none of the settings of whoever runs the test: no user data or settings, no system
# settings, no desktop of its own (xdg-mime then reads the files as any desktop does, instead
# of asking one desktop's tools).
function(corvanta_lookup_environment work_dir data_dirs)
    set(ENV{XDG_DATA_HOME} "${work_dir}/no-data-home")
    set(ENV{XDG_CONFIG_HOME} "${work_dir}/no-config-home")
    set(ENV{XDG_CONFIG_DIRS} "${work_dir}/no-config-dirs")
    set(ENV{XDG_DATA_DIRS} "${data_dirs}")
    foreach(name XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION
            GNOME_DESKTOP_SESSION_ID XDG_MENU_PREFIX)
        unset(ENV{${name}})
    endforeach()
endfunction()

# Fails unless GLib and Qt both give each file of `cases` ("name=type") in `folder` its type;
# `where` says which layout was asked.
function(corvanta_check_types folder where)
    set(names)
    foreach(case IN LISTS ARGN)
        string(REPLACE "=" ";" case "${case}")
        list(GET case 0 name)
        list(GET case 1 type)
        list(APPEND names ${folder}/${name})
        corvanta_run(info gio info -a standard::content-type ${folder}/${name})
        if(NOT info MATCHES "standard::content-type: ${type}\n")
            corvanta_fail("GLib types ${name} not as ${type} ${where}:\n${info}")
        endif()
    endforeach()
    corvanta_run(typed ${MIMETYPEOF} ${names})
    string(REPLACE "\n" ";" typed "${typed}")
    foreach(case IN LISTS ARGN)
        list(POP_FRONT typed answer)
        string(REPLACE "=" ";" case "${case}")
        list(GET case 0 name)
        list(GET case 1 type)
        if(NOT answer STREQUAL type)
            corvanta_fail("Qt types ${name} as ${answer}, not ${type}, ${where}")
        endif()
    endforeach()
endfunction()

# Fails unless a double-click on a state opens the party editor, for GLib and for xdg-mime,
# and GLib recommends all three editors for it. The programs' folder must be on PATH: a file
# manager hides an entry whose TryExec program is missing.
function(corvanta_check_open_with where)
    set(type application/x-zsnes-savestate)
    corvanta_run(offered gio mime ${type})
    if(NOT offered MATCHES "Default application for [^\n]*: example\\.corvanta\\.rosterpad\\.desktop\n")
        corvanta_fail("GLib opens a state ${where} not with rosterpad:\n${offered}")
    endif()
    string(REGEX REPLACE ".*Recommended applications:\n" "" recommended "${offered}")
    foreach(program IN LISTS PROGRAMS)
        if(NOT recommended MATCHES "\texample\\.corvanta\\.${program}\\.desktop\n")
            corvanta_fail("GLib does not recommend ${program} for a state ${where}:\n${offered}")
        endif()
    endforeach()
    corvanta_run(default xdg-mime query default ${type})
    if(NOT default STREQUAL "example.corvanta.rosterpad.desktop\n")
        corvanta_fail("xdg-mime opens a state ${where} with: ${default}")
    endif()
endfunction()
