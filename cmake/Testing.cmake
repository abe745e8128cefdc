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

# Under the cross-build the test programs run through Wine (the toolchain's
# emulator), so their cases are listed when ctest starts, inside the Wine
# prefix and display that the test run set up, not while building.
if(CMAKE_CROSSCOMPILING)
  set(TOLVEN_DISCOVERY_MODE PRE_TEST)
else()
  set(TOLVEN_DISCOVERY_MODE POST_BUILD)
endif()

# tolven_add_test(NAME SOURCES... [LIBS ...] [DESKTOP]): one test executable
# whose cases ctest discovers, one ctest test per case. DESKTOP: the cases
# need the virtual display to themselves (foreground window, focus, mouse,
# screenshots), so they run one at a time among all DESKTOP tests, while
# other tests still run beside them.
function(tolven_add_test name)
  cmake_parse_arguments(T "DESKTOP" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set(properties TIMEOUT 120)
  if(T_DESKTOP)
    list(APPEND properties RESOURCE_LOCK desktop)
  endif()
  # NO_PRETTY_VALUES: a parameter's printed bytes (addresses among them) make
  # no stable test name; the index or the instantiation's own name does.
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    DISCOVERY_MODE ${TOLVEN_DISCOVERY_MODE}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ${properties})
endfunction()
