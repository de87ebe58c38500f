# GoogleTest from Debian's source package, built with the cross compiler; every test program runs
# under Wine through scripts/wine-run.sh in a prefix of this build folder.
enable_testing()
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${CMAKE_SOURCE_DIR}/scripts/wine-run.sh;${CMAKE_BINARY_DIR};${CMAKE_SYSTEM_PROCESSOR}")

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

include(GoogleTest)

# kestrune_add_test(NAME SOURCES... [LIBS ...] [DEPENDS ...] [PROPERTIES ...]): one test program, its
# cases found at test time (Wine's first start in a fresh prefix takes seconds, so discovery waits
# generously). PROPERTIES are test properties given to every case (fixtures, environment).
function(kestrune_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;DEPENDS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 300
                       PROPERTIES TIMEOUT 300 ${T_PROPERTIES})
endfunction()
