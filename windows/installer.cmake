# The portable zip and the installer, both from the tree above: `cpack` in the build folder,
# or `./build.sh windows`.
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME corvanta-editors)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${CORVANTA_VENDOR}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editors for the save states of a seafaring console game")
set(CPACK_PACKAGE_FILE_NAME corvanta-editors-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "${CORVANTA_PRODUCT}")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "${CORVANTA_PRODUCT}")
# The licence as plain text, as the installer shows it and the zip carries it.
set(CPACK_RESOURCE_FILE_LICENSE ${CORVANTA_LICENCE})
set(CPACK_STRIP_FILES ON)
# The zip unpacks into one folder of its own name.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# The installer's name differs from the zip's only by "-setup"; the generator is known only
# when CPack runs.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/cpackgenerator.cmake)

# Debian's 64-bit Wine runs a 64-bit installer; NSIS's default 32-bit stub exits 0 there and
# installs nothing, and on Windows it would see the 32-bit view of Program Files.
# CPack splits the arguments at spaces unless a backslash keeps one, and -X takes the whole
# command as one word.
set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS "-XTarget\\ amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME "${CORVANTA_PRODUCT}")
set(CPACK_NSIS_PACKAGE_NAME "${CORVANTA_PRODUCT}")
# The installer's version details and manifest, as each program has its own.
set(CPACK_CORVANTA_VERSION_DOTS ${version_dots})
set(CPACK_CORVANTA_COPYRIGHT "${copyright}")
set(CPACK_CORVANTA_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/setup.manifest)
configure_file(resources/setup.manifest.in ${CPACK_CORVANTA_MANIFEST} @ONLY)
# The program that the Finish page offers to start.
set(CPACK_CORVANTA_RUN_PROGRAM rosterpad)
set(CPACK_CORVANTA_RUN_TITLE "${CORVANTA_TITLE_rosterpad}")
# The installer is ours rather than CPack's stock one, which has no way to leave out its
# Uninstall shortcut or to remove the folders it made above the install folder.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_SOURCE_DIR}/nsis)
set(CPACK_NSIS_INSTALLED_ICON_NAME rosterpad.exe)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_URL_INFO_ABOUT "https://www.corvanta.example/")
# A Start menu entry per editor, named as the editor calls itself, with the icon inside its
# .exe; the uninstaller is found in Settings > Apps, as on Windows today.
set(CPACK_CORVANTA_SHORTCUTS "")
set(CPACK_CORVANTA_SHORTCUTS_REMOVED "")
foreach(program IN LISTS CORVANTA_PROGRAMS)
    set(link "\${MENU_FOLDER}\\${CORVANTA_TITLE_${program}}.lnk")
    string(APPEND CPACK_CORVANTA_SHORTCUTS "  CreateShortcut \"${link}\" \"$INSTDIR\\${program}.exe\"\n")
    string(APPEND CPACK_CORVANTA_SHORTCUTS_REMOVED "  Delete \"${link}\"\n")
endforeach()
# The installer's and the uninstaller's icon and pictures, drawn from the programs' icons.
if(CORVANTA_ICON_DIR)
    set(CPACK_NSIS_MUI_ICON ${CMAKE_CURRENT_BINARY_DIR}/rosterpad.ico)
    set(CPACK_NSIS_MUI_UNIICON ${CPACK_NSIS_MUI_ICON})
    set(CPACK_NSIS_MUI_HEADERIMAGE ${CORVANTA_INSTALLER_HEADER})
    set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP ${CORVANTA_INSTALLER_WELCOME})
    set(CPACK_NSIS_MUI_UNWELCOMEFINISHPAGE_BITMAP ${CORVANTA_INSTALLER_WELCOME})
endif()

# "Open with" for the state types: a ProgID per editor, named in each type's OpenWithProgids.
# The type's own default stays as it was, so a program that owns it keeps it; the uninstaller
# removes our ProgIDs and our names, and a key only when nothing else is left in it.
set(install "; Written by windows/installer.cmake.\n")
set(uninstall "${install}")
foreach(program IN LISTS CORVANTA_PROGRAMS)
    set(progid "Software\\Classes\\Corvanta.${program}.State")
    string(APPEND install
        "WriteRegStr SHCTX \"${progid}\" \"\" \"Save state (${program})\"\n"
        "WriteRegStr SHCTX \"${progid}\\DefaultIcon\" \"\" \"$INSTDIR\\${program}.exe,0\"\n"
        "WriteRegStr SHCTX \"${progid}\\shell\\open\\command\" \"\" '\"$INSTDIR\\${program}.exe\" \"%1\"'\n")
    foreach(suffix IN LISTS CORVANTA_STATE_SUFFIXES)
        set(key "Software\\Classes\\.${suffix}\\OpenWithProgids")
        string(APPEND install "WriteRegStr SHCTX \"${key}\" \"Corvanta.${program}.State\" \"\"\n")
        string(APPEND uninstall "DeleteRegValue SHCTX \"${key}\" \"Corvanta.${program}.State\"\n")
    endforeach()
    string(APPEND uninstall "DeleteRegKey SHCTX \"${progid}\"\n")
endforeach()
# /ifempty alone looks at subkeys only: an OpenWithProgids key holds values, so without
# /ifnovalues another program's names in it would go too.
foreach(suffix IN LISTS CORVANTA_STATE_SUFFIXES)
    string(APPEND uninstall
        "DeleteRegKey /ifempty /ifnovalues SHCTX \"Software\\Classes\\.${suffix}\\OpenWithProgids\"\n"
        "DeleteRegKey /ifempty /ifnovalues SHCTX \"Software\\Classes\\.${suffix}\"\n")
endforeach()
set(changed "System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'\n")
string(APPEND install "${changed}")
string(APPEND uninstall "${changed}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/install-types.nsh "${install}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/uninstall-types.nsh "${uninstall}")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "!include \"${CMAKE_CURRENT_BINARY_DIR}/install-types.nsh\"")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "!include \"${CMAKE_CURRENT_BINARY_DIR}/uninstall-types.nsh\"")

# The values above hold quotes and backslashes that the NSIS script needs as they stand.
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
