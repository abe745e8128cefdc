/*
 * Pins path building down to plain string joining, with the entry-point name and entry arguments
 * left at their defaults.
 */
#include "host/project_description.h"

#include <gtest/gtest.h>

namespace {

TEST(ProjectDescription, PathsAreTheDataDirectoryAndANameJoinedByABackslashUnresolved) {
  engine::ProjectDescription project = ProjectFromDataDirectory(kDataDirectory);
  EXPECT_EQ(project.assetsPath, L"data\\assets");
  EXPECT_EQ(project.icuDataPath, L"data\\icudtl.dat");
  EXPECT_EQ(project.appLibraryPath, L"data\\app.so");
  EXPECT_EQ(project.entryPoint, "");
  EXPECT_TRUE(project.entryArguments.empty());
}

TEST(ProjectDescription, ABaseIsNeitherNormalisedNorMadeAbsolute) {
  // Dot segments and the parent reference pass through untouched, so "..\x\." plus the name gives
  // "..\x\.\icudtl.dat".
  engine::ProjectDescription project = ProjectFromDataDirectory(L"..\\x\\.");
  EXPECT_EQ(project.icuDataPath, L"..\\x\\.\\icudtl.dat");
}

}  // namespace
