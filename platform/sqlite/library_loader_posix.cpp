#include <dlfcn.h>

#include "platform/sqlite/library_loader.h"

namespace sqlite {

namespace {
std::unique_ptr<LoadedLibrary> openWith(const char* nameOrPath, std::string& error, LoadedLibrary* (*make)(void*)) {
  dlerror();
  void* handle = dlopen(nameOrPath, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    error = reason ? reason : "unknown dlopen failure";
    return nullptr;
  }
  return std::unique_ptr<LoadedLibrary>(make(handle));
}
}  // namespace

std::unique_ptr<LoadedLibrary> LoadedLibrary::openFile(const std::filesystem::path& file, std::string& error) {
  // dlopen treats a name without a slash as a search name; an absolute path never is.
  std::string absolute = std::filesystem::absolute(file).string();
  return openWith(absolute.c_str(), error, [](void* h) { return new LoadedLibrary(h); });
}

std::unique_ptr<LoadedLibrary> LoadedLibrary::openByName(const std::string& name, std::string& error) {
  return openWith(name.c_str(), error, [](void* h) { return new LoadedLibrary(h); });
}

LoadedLibrary::~LoadedLibrary() { dlclose(handle_); }

void* LoadedLibrary::symbol(const char* name) const { return dlsym(handle_, name); }

std::filesystem::path LoadedLibrary::filePath() const {
  // Any exported function tells the file it came from; SQLite always has this one.
  void* probe = symbol("sqlite3_libversion");
  Dl_info info{};
  if (probe && dladdr(probe, &info) && info.dli_fname) return info.dli_fname;
  return {};
}

}  // namespace sqlite
