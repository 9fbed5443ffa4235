# Runs PROGRAM with ARGS (a ;-list) and checks both its exit code (EXPECT_CODE) and that its output
# matches EXPECT_OUTPUT; CTest's own regular-expression check alone would ignore the exit code.
# Each check starts from an empty data directory, so progress a previous run kept cannot leak in;
# FIRST_ARGS, when given, runs the program once before, in that same directory (a run before a restart);
# FIRST_SQL then changes the store that run left, with the sqlite3 program named by SQLITE3.
if(DEFINED ENV{SLIDEPAINT_DATA_DIR})
  file(REMOVE_RECURSE "$ENV{SLIDEPAINT_DATA_DIR}")
endif()
if(FIRST_ARGS)
  execute_process(COMMAND ${PROGRAM} ${FIRST_ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code STREQUAL "0")
    message(FATAL_ERROR "the first run ended with ${code}\n${out}${err}")
  endif()
  if(FIRST_SQL)
    execute_process(COMMAND ${SQLITE3} "$ENV{SLIDEPAINT_DATA_DIR}/preferences.sqlite" "${FIRST_SQL}" RESULT_VARIABLE code
                    ERROR_VARIABLE err)
    if(NOT code STREQUAL "0")
      message(FATAL_ERROR "sqlite3 ended with ${code}: ${err}")
    endif()
  endif()
endif()
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL EXPECT_CODE)
  message(FATAL_ERROR "exit code ${code}, wanted ${EXPECT_CODE}\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT_OUTPUT}")
  message(FATAL_ERROR "output does not match \"${EXPECT_OUTPUT}\":\n${out}${err}")
endif()
