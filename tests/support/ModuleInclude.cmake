# Compiles a file that includes HEADER with the include folders of one engine module (INCLUDES, separated by
# '|') and passes when the outcome is EXPECT: "found" (the header is one the module may use and it compiles)
# or "refused" (the compiler cannot find it, because the module's graph does not reach it).
string(REPLACE "|" ";" includes "${INCLUDES}")
set(flags)
foreach(folder ${includes})
  list(APPEND flags "-I${folder}")
endforeach()
string(MAKE_C_IDENTIFIER "${HEADER}" probe)
set(source "${SCRATCH}/${probe}.cpp")
file(WRITE "${source}" "#include \"${HEADER}\"\n")
execute_process(COMMAND ${COMPILER} -std=c++20 -DGLM_FORCE_XYZW_ONLY -fsyntax-only ${flags} ${source}
                RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
if(EXPECT STREQUAL "found" AND NOT result EQUAL 0)
  message(FATAL_ERROR "${HEADER} should compile here:\n${errors}")
endif()
if(EXPECT STREQUAL "refused" AND NOT errors MATCHES "${HEADER}: No such file or directory")
  message(FATAL_ERROR "${HEADER} should not be reachable here, but the compiler said:\n${errors}")
endif()
