# The Windows user's download: `cmake --build --preset windows --target package`
# writes tolvenmarquist-<version>-win64.zip into the build folder. It holds
# one folder of that name with exactly what `cmake --install` lays out: the
# program, its DLLs and data/. Unpacked anywhere, the program starts from it.
if(NOT WIN32)
  return()
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tolvenmarquist)
set(CPACK_PACKAGE_VENDOR tolvenmarquist)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME tolvenmarquist-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_SOURCE_GENERATOR "")
set(TOLVEN_PACKAGE_FILE ${CMAKE_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}.zip)
include(CPack)
