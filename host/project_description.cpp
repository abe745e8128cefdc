/*
 * Fills the three engine paths by appending a backslash and a fixed name to the base, leaving
 * every other field at its default.
 */
#include "host/project_description.h"

engine::ProjectDescription ProjectFromDataDirectory(const std::wstring& base) {
  engine::ProjectDescription project;
  project.assetsPath = base + L"\\" + engine::kAssetDirectoryName;
  project.icuDataPath = base + L"\\" + engine::kIcuDataFileName;
  project.appLibraryPath = base + L"\\" + engine::kAppLibraryFileName;
  return project;
}
