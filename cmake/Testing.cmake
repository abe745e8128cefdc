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
  # Under Wine the desktop (foreground window, focus, cursor, the screen's
  # pixels) is the Wine server's on its display, shared by every program of
  # that server: a DESKTOP case runs with a server, a display and a network
  # namespace of its own, in one of a few prefixes kept for DESKTOP cases,
  # so that that many of them run side by side. Each case costs about 2 s
  # of start-up, and each prefix 700 MB once.
  set(TOLVEN_DESKTOPS 3)
  set(TOLVEN_DESKTOP_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-own-prefix --netns --one-of ${TOLVEN_DESKTOPS}
                              ${CMAKE_BINARY_DIR}/desktop-wineprefix)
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
#   DESKTOP  the cases need the desktop to themselves (foreground window,
#            focus, mouse, screenshots): under the cross-build each case gets
#            a desktop of its own (scripts/wine-own-prefix), in a network
#            namespace of its own too, so a case may start the whole
#            program; elsewhere they run one at a time among all DESKTOP
#            tests. Other tests run beside them.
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
  set(desktops 0)
  if(T_DESKTOP)
    if(TOLVEN_DESKTOP_EMULATOR)
      set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR ${TOLVEN_DESKTOP_EMULATOR})
      set(desktops ${TOLVEN_DESKTOPS})
    else()
      list(APPEND locks desktop)
    endif()
  endif()
  # NO_PRETTY_VALUES: a parameter's printed bytes (addresses among them) make
  # no stable test name; the index or the instantiation's own name does.
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 120
    TEST_LIST ${name}_cases
    PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(locks OR desktops)
    # The cases are known only once discovered, so the locks are set by a
    # script that ctest reads after the discovered list. DESKTOP cases take
    # the desktops' locks in turn: no more of them run at once than there
    # are desktops.
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_locks.cmake)
    file(WRITE ${script}
      "if(NOT DEFINED tolven_desktop_turn)\n"
      "  set(tolven_desktop_turn 0)\n"
      "endif()\n"
      "foreach(case IN LISTS ${name}_cases)\n"
      "  set(locks \"${locks}\")\n"
      "  if(${desktops} GREATER 0)\n"
      "    math(EXPR desktop \"\${tolven_desktop_turn} % ${desktops} + 1\")\n"
      "    math(EXPR tolven_desktop_turn \"\${tolven_desktop_turn} + 1\")\n"
      "    list(APPEND locks desktop-\${desktop})\n"
      "  endif()\n"
      "  set_tests_properties(\"\${case}\" PROPERTIES RESOURCE_LOCK \"\${locks}\")\n"
      "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  endif()
endfunction()
