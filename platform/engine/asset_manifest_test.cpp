/*
 * Tests parseAssetManifest on a manifest mixing CR LF and LF line ends and on a table of bad
 * manifests. Each bad case must fail with an error containing its expected text.
 */
#include "platform/engine/asset_manifest.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AssetManifest, ReadsTheBoundaryVersionAndListedFiles) {
  AssetManifest manifest;
  std::string error;
  // The path keeps its inner space because everything after the size belongs to the path.
  ASSERT_TRUE(parseAssetManifest("tolven-asset-manifest 1\r\napp-abi 3\r\nfile 120 fonts/Ui Sans.ttf\n", manifest, error))
      << error;
  EXPECT_EQ(manifest.appAbiVersion, 3u);
  ASSERT_EQ(manifest.files.size(), 1u);
  EXPECT_EQ(manifest.files[0].path, "fonts/Ui Sans.ttf");
  EXPECT_EQ(manifest.files[0].size, 120u);
}

TEST(AssetManifest, RefusesBadManifestsAndPathsLeavingTheDirectory) {
  struct Case {
    std::string contents;
    std::string expected;
  };
  const std::string head = "tolven-asset-manifest 1\napp-abi 1\n";
  const Case cases[] = {
      {"", "empty file"},
      {"asset list\napp-abi 1\n", "line 1: not an asset manifest"},
      {"tolven-asset-manifest 1\n", "no app-abi line"},
      {"tolven-asset-manifest 1\napp-abi one\n", "line 2: expected one \"app-abi <number>\""},
      {head + "app-abi 1\n", "line 3: expected one"},
      {head + "file big a.txt\n", "line 3: expected \"file <size> <path>\""},
      {head + "file 1 ../secret\n", "\"../secret\" is not a plain relative path"},
      {head + "file 1 /etc/passwd\n", "not a plain relative path"},
      {head + "file 1 C:/x\n", "not a plain relative path"},
      {head + "file 1 a\\b\n", "not a plain relative path"},
      {head + "file 1 a//b\n", "not a plain relative path"},
      {head + "icon x.png\n", "line 3: unknown key \"icon\""},
  };
  for (const auto& c : cases) {
    AssetManifest manifest;
    std::string error;
    EXPECT_FALSE(parseAssetManifest(c.contents, manifest, error)) << c.contents;
    // Only a substring of the error is matched, so the full wording can grow without breaking the
    // table.
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
  }
}

}  // namespace
}  // namespace engine
