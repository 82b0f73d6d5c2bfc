# Compiles a call that game code might make (CALL, on PARAMETER, after including HEADER) as game code sees
# the engine (INCLUDES, separated by '|') and passes when the outcome is EXPECT: "compiles", or a pattern
# that the compiler's error matches.
string(REPLACE "|" ";" includes "${INCLUDES}")
set(flags)
foreach(folder ${includes})
  list(APPEND flags "-I${folder}")
endforeach()
set(code "#include \"${HEADER}\"\nvoid Probe(${PARAMETER}) { ${CALL}; }\n")
set(source "${SCRATCH}/${NAME}.cpp")
file(WRITE "${source}" "${code}")
execute_process(COMMAND ${COMPILER} -std=c++20 -DGLM_FORCE_XYZW_ONLY -fsyntax-only ${flags} ${source}
                RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
if(EXPECT STREQUAL "compiles")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "this should compile as game code:\n${code}${errors}")
  endif()
elseif(result EQUAL 0 OR NOT errors MATCHES "${EXPECT}")
  message(FATAL_ERROR "this should be refused (${EXPECT}) as game code:\n${code}the compiler said:\n${errors}")
endif()
