# GoogleTest for both builds: natively the installed package, for the
# MinGW cross-build compiled from Debian's sources in /usr/src/googletest.
if(NOT TOLVEN_BUILD_TESTS)
  function(tolven_add_test)
  endfunction()
  return()
endif()
enable_testing()
if(CMAKE_CROSSCOMPILING)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# Cases are listed right after each test program is linked, so a program
# that cannot even list its cases fails its own build step and no other
# suite is held up. Under the cross-build the listing runs through Wine (the
# toolchain's emulator, scripts/wine-exec), in the build tree's prefix.

# tolven_add_test(NAME SOURCES... [LIBS ...] [DESKTOP] [LOCKS lock...] [TIMEOUT s]): one
# test executable whose cases ctest discovers, one ctest test per case; the
# suites run in parallel (ctest -j).
#   DESKTOP  the cases need the virtual display to themselves (foreground
#            window, focus, mouse, screenshots): they run one at a time among
#            all DESKTOP tests, while other tests still run beside them.
#   LOCKS    names of other shared things the cases hold (a fixed port, say
#            "udp-4445"): no two tests holding the same name run at once.
#   TIMEOUT  seconds a case may take, when 120 is not enough (a case that
#            starts the whole program and sets up its own Wine server).
function(tolven_add_test name)
  cmake_parse_arguments(T "DESKTOP" "TIMEOUT" "SOURCES;LIBS;LOCKS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set(locks ${T_LOCKS})
  if(T_DESKTOP)
    list(APPEND locks desktop)
  endif()
  # NO_PRETTY_VALUES: a parameter's printed bytes (addresses among them) make
  # no stable test name; the index or the instantiation's own name does.
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 120
    TEST_LIST ${name}_cases
    PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(locks)
    # The cases are known only once discovered, so the locks are set by a
    # script that ctest reads after the discovered list.
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_locks.cmake)
    file(WRITE ${script}
      "foreach(case IN LISTS ${name}_cases)\n"
      "  set_tests_properties(\"\${case}\" PROPERTIES RESOURCE_LOCK \"${locks}\")\n"
      "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  endif()
endfunction()
