#pragma once
// The asset directory's manifest ("manifest.txt" in the asset directory):
// which app boundary version the bundle was built for and which asset files
// it holds, each with its size. The engine checks it at start: a bundle for
// another boundary version, or one whose files are missing or of another
// size, is refused before the app library is loaded.
//
// Format (UTF-8 text, LF or CR LF line ends):
//   tolven-asset-manifest 1
//   app-abi <TM_APP_ABI_VERSION the bundle was built for>
//   file <size in bytes> <path relative to the asset directory, '/' separated>   (zero or more)

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr const char* kAssetManifestName = "manifest.txt";

struct AssetManifest {
  uint32_t appAbiVersion = 0;
  struct File {
    std::string path;
    uint64_t size = 0;
  };
  std::vector<File> files;
};

// On failure returns false and sets `error` to what is wrong and where.
// Paths that leave the asset directory (absolute, "..", backslashes) are refused.
bool parseAssetManifest(std::string_view contents, AssetManifest& out, std::string& error);

}  // namespace engine
