# Runs one fuzz target as a test: for FUZZ_SECONDS (25 unless set) on OUT/corpus/NAME, with its
# output in OUT/NAME.log and a finding kept in OUT. A pass prints the run's count, a finding the
# end of the log.
#   cmake -DNAME=… -DFUZZER=… -DOUT=… -P fuzztarget.cmake
set(seconds 25)
if(DEFINED ENV{FUZZ_SECONDS})
    set(seconds $ENV{FUZZ_SECONDS})
endif()
set(corpus ${OUT}/corpus/${NAME})
set(log ${OUT}/${NAME}.log)
file(MAKE_DIRECTORY ${corpus})
execute_process(COMMAND ${FUZZER} -max_total_time=${seconds} -artifact_prefix=${OUT}/ ${corpus}
    OUTPUT_FILE ${log} ERROR_FILE ${log} RESULT_VARIABLE status)
if(status EQUAL 0)
    execute_process(COMMAND grep -o "Done [0-9]* runs.*" ${log}
        OUTPUT_VARIABLE done OUTPUT_STRIP_TRAILING_WHITESPACE)
    message("${NAME}: ${done}")
else()
    execute_process(COMMAND tail -n 60 ${log})
    message(FATAL_ERROR "${NAME} ended with ${status}; its log is ${log}")
endif()
