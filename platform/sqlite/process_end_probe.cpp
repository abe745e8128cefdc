// Loads the probe library (by plain name from the program's folder, or by
// path), lets it open a database through the default factory, and returns
// from main without unloading it, as the program does when its window closes.
//   process_end_probe LIBRARY FOLDER

#include <cstdio>
#include <string>

#include "platform/sqlite/library_loader.h"
#include "platform/sqlite/utf8_path.h"

namespace {
// Kept until the process ends, as the engine keeps the app library.
sqlite::LoadedLibrary* gLibrary = nullptr;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: process_end_probe LIBRARY FOLDER\n");
    return 2;
  }
  std::string library = argv[1], error;
  auto loaded = library.find_first_of("/\\") == std::string::npos
                    ? sqlite::LoadedLibrary::openByName(library, error)
                    : sqlite::LoadedLibrary::openFile(sqlite::pathFromUtf8(library), error);
  if (!loaded) {
    std::fprintf(stderr, "cannot load %s: %s\n", library.c_str(), error.c_str());
    return 3;
  }
  auto start = reinterpret_cast<int (*)(const char*)>(loaded->symbol("tolvenProbeOpenAndLeaveOpen"));
  if (!start) return 4;
  int rc = start(argv[2]);
  gLibrary = loaded.release();
  std::printf("probe: the database is open (%d); returning from main\n", rc);
  std::fflush(stdout);
  return rc;
}
