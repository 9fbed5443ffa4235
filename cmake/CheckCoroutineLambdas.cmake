# Fails when a co_await expression holds a capturing lambda. g++ 12 runs such a closure's destructor
# once more than it was built, so a captured shared_ptr, Ref or weak_ptr is released twice; build the
# awaitable in a local first.
file(GLOB_RECURSE sources "${ROOT}/game/*.cpp" "${ROOT}/game/*.h" "${ROOT}/packages/*.cpp" "${ROOT}/packages/*.h"
     "${ROOT}/platform/*.cpp" "${ROOT}/platform/*.h" "${ROOT}/app/*.cpp" "${ROOT}/app/*.h" "${ROOT}/tools/*.cpp"
     "${ROOT}/tools/*.h")
set(bad "")
foreach(f IN LISTS sources)
  file(READ "${f}" text)
  string(FIND "${text}" "co_await" any)
  if(any EQUAL -1)
    continue()
  endif()
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  # Up to the first ';' reaches past any lambda's introducer, as a lambda body's first ';' follows it.
  string(REGEX MATCHALL "co_await[^;]*\\[[^];[]*[A-Za-z_&=][^];[]*\\][ \t\r\n]*(\\(|\\{|mutable)" found "${text}")
  foreach(hit IN LISTS found)
    string(REGEX REPLACE "[ \t\r\n]+" " " hit "${hit}")
    string(APPEND bad "${f}: ${hit}\n")
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "Capturing lambdas inside co_await expressions (build the awaitable in a local):\n${bad}")
endif()
