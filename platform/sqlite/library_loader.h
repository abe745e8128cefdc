#pragma once
// Loads a native shared library at run time and looks up its functions.
// The implementation is chosen by file: library_loader_win.cpp (LoadLibraryExW)
// or library_loader_posix.cpp (dlopen). Any thread.

#include <filesystem>
#include <memory>
#include <string>

namespace sqlite {

class LoadedLibrary {
 public:
  // A library given by its full path (relative paths are made absolute first).
  // Returns null and sets `error` when it cannot be loaded.
  static std::unique_ptr<LoadedLibrary> openFile(const std::filesystem::path& file, std::string& error);

  // A library given by its plain file name, found by the system's search.
  // On Windows only the program's folder and the system folders are searched,
  // never the current directory, so a planted copy there is never picked up.
  static std::unique_ptr<LoadedLibrary> openByName(const std::string& name, std::string& error);

  ~LoadedLibrary();
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  // The address of an exported function, or null when the library lacks it.
  void* symbol(const char* name) const;

  // Where the loaded file is (for messages and to load the same file again).
  std::filesystem::path filePath() const;

 private:
  explicit LoadedLibrary(void* handle) : handle_(handle) {}
  void* handle_;
};

}  // namespace sqlite
