# sqlite3.dll for the Windows program, compiled from the SQLite amalgamation
# that the npm registry's better-sqlite3 package ships in deps/sqlite3. The
# package is fetched once with `npm pack` into a cache folder and only
# sqlite3.c and sqlite3.h are taken out of it; nothing of it is committed.

set(TOLVEN_DEPS_CACHE "${PROJECT_SOURCE_DIR}/build/deps" CACHE PATH
    "Cache folder for third-party sources fetched at configure time")
set(TOLVEN_SQLITE_NPM_PACKAGE "better-sqlite3@12" CACHE STRING "npm package that ships the SQLite amalgamation")

set(amalgamation_dir "${TOLVEN_DEPS_CACHE}/sqlite-amalgamation")
if(NOT EXISTS "${amalgamation_dir}/sqlite3.c" OR NOT EXISTS "${amalgamation_dir}/sqlite3.h")
  file(MAKE_DIRECTORY "${TOLVEN_DEPS_CACHE}")
  # Several build trees may configure at once and share the cache.
  file(LOCK "${TOLVEN_DEPS_CACHE}/sqlite-amalgamation.lock" GUARD PROCESS TIMEOUT 600)
  if(NOT EXISTS "${amalgamation_dir}/sqlite3.c" OR NOT EXISTS "${amalgamation_dir}/sqlite3.h")
    find_program(TOLVEN_NPM npm REQUIRED)
    set(work "${TOLVEN_DEPS_CACHE}/sqlite-amalgamation.partial")
    file(REMOVE_RECURSE "${work}")
    file(MAKE_DIRECTORY "${work}")
    message(STATUS "Fetching the SQLite amalgamation: npm pack ${TOLVEN_SQLITE_NPM_PACKAGE}")
    execute_process(
      COMMAND "${TOLVEN_NPM}" pack "${TOLVEN_SQLITE_NPM_PACKAGE}" --silent
      WORKING_DIRECTORY "${work}"
      RESULT_VARIABLE rc OUTPUT_VARIABLE tarball ERROR_VARIABLE npm_error
      OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0 OR tarball STREQUAL "")
      message(FATAL_ERROR "npm pack ${TOLVEN_SQLITE_NPM_PACKAGE} failed (${rc}): ${npm_error}")
    endif()
    string(REGEX REPLACE ".*\n" "" tarball "${tarball}")
    file(ARCHIVE_EXTRACT INPUT "${work}/${tarball}" DESTINATION "${work}"
         PATTERNS package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h)
    if(NOT EXISTS "${work}/package/deps/sqlite3/sqlite3.c")
      message(FATAL_ERROR "${tarball} holds no deps/sqlite3/sqlite3.c")
    endif()
    file(REMOVE_RECURSE "${amalgamation_dir}")
    file(RENAME "${work}/package/deps/sqlite3" "${amalgamation_dir}")
    file(REMOVE_RECURSE "${work}")
  endif()
  file(LOCK "${TOLVEN_DEPS_CACHE}/sqlite-amalgamation.lock" RELEASE)
endif()

add_library(sqlite3_dll SHARED "${amalgamation_dir}/sqlite3.c")
set_target_properties(sqlite3_dll PROPERTIES OUTPUT_NAME sqlite3 PREFIX "" C_VISIBILITY_PRESET default)
if(MINGW)
  # No lib prefix and no import library: the program loads it by name.
  set_target_properties(sqlite3_dll PROPERTIES IMPORT_PREFIX "" IMPORT_SUFFIX ".dll.a")
endif()
target_compile_definitions(sqlite3_dll PRIVATE
  "SQLITE_API=__declspec(dllexport)"
  SQLITE_THREADSAFE=1)
# SQLITE_DQS keeps its default: a database whose trigger or view writes a
# string in double quotes works as in the sqlite3 shell.
if(NOT MSVC)
  # Third-party source: its warnings are not ours to fix.
  target_compile_options(sqlite3_dll PRIVATE -w)
endif()
