# Runs PROGRAM with ARGS (a ;-list) and checks both its exit code (EXPECT_CODE) and that its output
# matches EXPECT_OUTPUT; CTest's own regular-expression check alone would ignore the exit code.
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL EXPECT_CODE)
  message(FATAL_ERROR "exit code ${code}, wanted ${EXPECT_CODE}\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT_OUTPUT}")
  message(FATAL_ERROR "output does not match \"${EXPECT_OUTPUT}\":\n${out}${err}")
endif()
