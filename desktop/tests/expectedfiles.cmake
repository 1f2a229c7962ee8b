# The programs and tools that these checks start read a UTF-8 locale, whatever the caller's
# (often none at all, on a minimal system): Qt 6.8 warns on stderr under any other, and the
# checks read stderr with stdout.
set(ENV{LC_ALL} C.UTF-8)

# Every file that installing puts under the prefix, as paths relative to it.
function(corvanta_expected_files out)
    set(files share/mime/packages/example.corvanta.savestate.xml
        share/doc/corvanta-editors/copyright share/doc/corvanta-editors/changelog.gz)
    foreach(program IN LISTS PROGRAMS)
        set(id example.corvanta.${program})
        list(APPEND files bin/${program} share/applications/${id}.desktop
            share/metainfo/${id}.metainfo.xml share/man/man1/${program}.1.gz
            share/icons/hicolor/scalable/apps/${id}.svg)
        foreach(size IN LISTS ICON_SIZES)
            list(APPEND files share/icons/hicolor/${size}x${size}/apps/${id}.png)
        endforeach()
    endforeach()
    list(SORT files)
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# Fails unless the sorted list `found` holds exactly the expected files; `what` names them.
function(corvanta_check_files found what)
    corvanta_expected_files(expected)
    if(NOT found STREQUAL expected)
        set(missing ${expected})
        list(REMOVE_ITEM missing ${found})
        set(stray ${found})
        list(REMOVE_ITEM stray ${expected})
        corvanta_fail("${what} differ\n  missing: ${missing}\n  not expected: ${stray}")
    endif()
endfunction()

function(corvanta_fail)
    list(JOIN ARGN "" text)
    message(FATAL_ERROR "${text}")
endfunction()

# Runs a command and fails with its output unless it succeeds; its output goes to `out`.
function(corvanta_run out)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        list(JOIN ARGN " " command)
        corvanta_fail("`${command}` ended with ${status}:\n${output}")
    endif()
    set(${out} "${output}" PARENT_SCOPE)
endfunction()
