# The ads of a scripted session, checked against a golden file: runs PROGRAM with ARGS (a ;-list) in
# a fresh SLIDEPAINT_DATA_DIR, lists its event log with EVENTS, keeps the ad and revenue records (and
# a line per finished level, so each ad can be placed) without their sequence numbers, writes them to
# OUTPUT and compares them with GOLDEN.
#
# To regenerate after a deliberate change: run the test (ctest --preset debug -R ads_session), read the
# difference it prints, and copy the OUTPUT it names over GOLDEN.
file(REMOVE_RECURSE "$ENV{SLIDEPAINT_DATA_DIR}")
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "the session ended with ${code}\n${out}${err}")
endif()
if(NOT "${out}" MATCHES "30 levels completed")
  message(FATAL_ERROR "the session did not complete its 30 levels:\n${out}${err}")
endif()
execute_process(COMMAND ${EVENTS} --data "$ENV{SLIDEPAINT_DATA_DIR}" RESULT_VARIABLE code OUTPUT_VARIABLE table
                ERROR_VARIABLE err)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "events ended with ${code}: ${err}")
endif()
string(REPLACE "\n" ";" lines "${table}")
set(kept "# backend kind name parameters, in the order they were sent\n")
foreach(line IN LISTS lines)
  # "  seq session  backend kind name parameters..."
  if(NOT line MATCHES "^ *[0-9]+ +[0-9]+ +([a-z]+) +([a-z_]+) +([^ ]+) *(.*)$")
    continue()
  endif()
  set(backend "${CMAKE_MATCH_1}")
  set(kind "${CMAKE_MATCH_2}")
  set(name "${CMAKE_MATCH_3}")
  set(params "${CMAKE_MATCH_4}")
  if(backend STREQUAL "analytics" AND name STREQUAL "level_finish")
    string(REGEX MATCH "position:string=\"[0-9]+\"" position "${params}")
    string(REGEX REPLACE "[^0-9]" "" position "${position}")
    string(APPEND kept "level ${position} finished\n")
  elseif(kind STREQUAL "ad_revenue" OR name MATCHES "^(ad_|first_inter|moneybox_)|inter|rewarded")
    string(APPEND kept "${backend} ${kind} ${name} ${params}\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${kept}")
file(READ "${GOLDEN}" golden)
if(NOT kept STREQUAL golden)
  execute_process(COMMAND diff -u "${GOLDEN}" "${OUTPUT}" OUTPUT_VARIABLE difference)
  message(FATAL_ERROR "the session's ads differ from ${GOLDEN}:\n${difference}\n"
                      "If the change is meant, copy ${OUTPUT} over ${GOLDEN}.")
endif()
