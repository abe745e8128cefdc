# Writes the engine's data files into a data directory:
#   ${DATA_DIR}/icudtl.dat            text data: locale and font families
#   ${DATA_DIR}/assets/manifest.txt   asset manifest for app boundary ${APP_ABI}
# Run as: cmake -DDATA_DIR=... -DLOCALE=... "-DFONTS=a;b" -DAPP_ABI=N -P gen_engine_data.cmake
foreach(var DATA_DIR LOCALE FONTS APP_ABI)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "gen_engine_data: ${var} is not set")
  endif()
endforeach()

set(body "tolven-text-data 1\nlocale ${LOCALE}\n")
foreach(font IN LISTS FONTS)
  string(APPEND body "font ${font}\n")
endforeach()
string(LENGTH "${body}" size)
string(APPEND body "size ${size}\n")
file(MAKE_DIRECTORY "${DATA_DIR}/assets")
file(WRITE "${DATA_DIR}/icudtl.dat" "${body}")

# The bundle ships no asset files yet besides the manifest itself; every
# file put under assets/ later must get a "file <size> <path>" line here.
file(WRITE "${DATA_DIR}/assets/manifest.txt" "tolven-asset-manifest 1\napp-abi ${APP_ABI}\n")
