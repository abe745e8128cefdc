#include "host/project_description.h"

engine::ProjectDescription ProjectFromDataDirectory(const std::wstring& base) {
  engine::ProjectDescription project;
  project.assetsPath = base + L"\\" + kAssetDirectoryName;
  project.icuDataPath = base + L"\\icudtl.dat";
  project.appLibraryPath = base + L"\\app.so";
  return project;
}
