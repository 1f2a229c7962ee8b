# The Windows save's faults that Wine shows only with the Linux side's help, as tests beside
# tst_windowssave that run it under Wine in a prepared setting. Included for cross builds.

# Wine running as root lets every folder take new files but an immutable one, which root
# meets too. Such a folder cannot take the test's state, so a fixture puts one in it
# first; where chattr cannot mark it (not root, or a file system without the flag), the
# folder is left out and the row skips.
set(refusing ${CMAKE_CURRENT_BINARY_DIR}/refusing-folder)
add_test(NAME tst_windowssave_refusing_setup COMMAND sh -c "\
    chattr -i '${refusing}' 2>/dev/null; rm -rf '${refusing}' && mkdir '${refusing}' && \
    { printf 'ZSNES Save State File'; head -c 3000 /dev/urandom; } >'${refusing}/game.zst' && \
    { chattr +i '${refusing}' || rm -rf '${refusing}'; }")
add_test(NAME tst_windowssave_refusing COMMAND tst_windowssave
    "saveOnWindows:folder refuses new files: written in place")
add_test(NAME tst_windowssave_refusing_cleanup COMMAND sh -c "\
    chattr -i '${refusing}' 2>/dev/null; rm -rf '${refusing}'")
set_tests_properties(tst_windowssave_refusing_setup PROPERTIES
    FIXTURES_SETUP refusing_folder)
set_tests_properties(tst_windowssave_refusing_cleanup PROPERTIES
    FIXTURES_CLEANUP refusing_folder)
set_tests_properties(tst_windowssave_refusing PROPERTIES FIXTURES_REQUIRED refusing_folder
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CORVANTA_REFUSING_FOLDER=Z:${refusing}")

# A write that fails part-way, as on a full disk: Wine under a file-size limit, with the
# signal of a write past it ignored, gets an error for it. The limit is far above Wine's
# own files, which its server may write meanwhile.
set(limit_kib 16384)
math(EXPR limit_bytes "${limit_kib} * 1024")
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "' '" emulator)
add_test(NAME tst_windowssave_sizelimit COMMAND sh -c "trap '' XFSZ; ulimit -f ${limit_kib}; \
    exec '${emulator}' '$<TARGET_FILE:tst_windowssave>' failedWriteLeavesTheStateAsItWas")
set_tests_properties(tst_windowssave_sizelimit PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CORVANTA_FILE_SIZE_LIMIT=${limit_bytes}")

# The contract table's file-size-limit rows, under the same limit.
add_test(NAME tst_savecontract_sizelimit COMMAND sh -c "trap '' XFSZ; ulimit -f ${limit_kib}; \
    exec '${emulator}' '$<TARGET_FILE:tst_savecontract>' systemPastAFileSizeLimitChangesNothing")
set_tests_properties(tst_savecontract_sizelimit PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CORVANTA_FILE_SIZE_LIMIT=${limit_bytes}")
