# Runs PROGRAM with the ;-separated ARGUMENTS and passes when it exits non-zero having written EXPECT (a
# regular expression) to standard error: a command line the program must refuse before it does anything.
separate_arguments(arguments UNIX_COMMAND "${ARGUMENTS}")
execute_process(COMMAND ${PROGRAM} ${arguments} RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
if(result EQUAL 0)
  message(FATAL_ERROR "accepted: ${ARGUMENTS}\n${errors}")
endif()
if(NOT errors MATCHES "${EXPECT}")
  message(FATAL_ERROR "refused without saying '${EXPECT}':\n${errors}")
endif()
