# Helpers that keep every folder's CMakeLists short: a layer library is every .cpp under its
# folders except tests (*Test.cpp) and benchmarks (*Bench.cpp), which go to their own executables.

# g++ 12 at -O2 reports -Wmaybe-uninitialized inside std::optional<std::shared_ptr<...>> and -Wrestrict
# inside std::string copies that are false positives (GCC bugs 105562 and 105329); optimised builds
# drop those two, debug builds keep every warning.
set(BW_WARNINGS -Wall -Wextra -Wpedantic
    $<$<CONFIG:Release,RelWithDebInfo>:-Wno-maybe-uninitialized -Wno-restrict>)

function(bw_collect OUT)
  set(patterns)
  foreach(dir IN LISTS ARGN)
    list(APPEND patterns "${dir}/*.cpp")
  endforeach()
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${patterns})
  set(${OUT} ${found} PARENT_SCOPE)
endfunction()

# bw_layer(NAME <target> DIRS <dir>... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [INCLUDE <dir>])
function(bw_layer)
  cmake_parse_arguments(L "" "NAME;INCLUDE" "DIRS;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  bw_collect(all ${L_DIRS})
  list(FILTER all EXCLUDE REGEX "(Test|Bench)\\.cpp$")
  list(FILTER all EXCLUDE REGEX "/main\\.cpp$")
  if(NOT all)
    # A layer that has no sources yet still links like one that does.
    set(stub "${CMAKE_CURRENT_BINARY_DIR}/${L_NAME}_empty.cpp")
    file(WRITE "${stub}" "// ${L_NAME} has no sources yet.\n")
    set(all "${stub}")
  endif()
  add_library(${L_NAME} STATIC ${all})
  if(NOT L_INCLUDE)
    set(L_INCLUDE ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  target_include_directories(${L_NAME} PUBLIC ${L_INCLUDE})
  target_compile_options(${L_NAME} PRIVATE ${BW_WARNINGS})
  target_link_libraries(${L_NAME} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
endfunction()

# bw_tests(NAME <exe> DIRS <dir>... LIBS ...): one GoogleTest executable over every *Test.cpp.
function(bw_tests)
  cmake_parse_arguments(T "" "NAME;LABEL" "DIRS;LIBS" ${ARGN})
  if(NOT BW_BUILD_TESTS)
    return()
  endif()
  bw_collect(all ${T_DIRS})
  list(FILTER all INCLUDE REGEX "Test\\.cpp$")
  if(NOT all)
    return()
  endif()
  add_executable(${T_NAME} ${all})
  target_compile_options(${T_NAME} PRIVATE ${BW_WARNINGS})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gmock_main Threads::Threads)
  target_compile_definitions(${T_NAME} PRIVATE BW_ASSETS_DIR="${BW_ASSETS_DIR}"
                             BW_SOURCE_DIR="${CMAKE_SOURCE_DIR}" BW_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${T_LABEL}
                       DISCOVERY_TIMEOUT 60)
endfunction()

# bw_benchmarks(NAME <exe> DIRS <dir>... LIBS ...): one Google Benchmark executable over every *Bench.cpp.
function(bw_benchmarks)
  cmake_parse_arguments(B "" "NAME;EXCLUDE" "DIRS;LIBS" ${ARGN})
  if(NOT BW_BUILD_BENCHMARKS)
    return()
  endif()
  bw_collect(all ${B_DIRS})
  list(FILTER all INCLUDE REGEX "Bench\\.cpp$")
  if(B_EXCLUDE)
    list(FILTER all EXCLUDE REGEX "${B_EXCLUDE}")
  endif()
  if(NOT all)
    return()
  endif()
  add_executable(${B_NAME} ${all})
  target_compile_options(${B_NAME} PRIVATE ${BW_WARNINGS})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark_main)
  target_compile_definitions(${B_NAME} PRIVATE BW_ASSETS_DIR="${BW_ASSETS_DIR}")
  set_property(GLOBAL APPEND PROPERTY BW_BENCHMARK_TARGETS ${B_NAME})
endfunction()
