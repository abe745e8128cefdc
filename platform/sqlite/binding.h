#pragma once
// The SQLite binding: the native SQLite library, loaded at run time, and the
// table of its C functions.
//
// Which file is loaded:
//  - the development copy, when the build configured one
//    (TOLVEN_SQLITE_DEV_LIBRARY) and it exists. If it exists but fails to
//    load, "Failed to load sqlite3.dll at <path>" goes to standard error and
//    loading fails: the plain name is not tried then;
//  - otherwise the plain name ("sqlite3.dll" on Windows, from the program's
//    folder and the system folders only; "libsqlite3.so.0" elsewhere).
//
// Threads: the process-wide binding is loaded once, by whichever thread asks
// first (prepareBinding() on the UI thread in the app, the database worker in
// tests); after that it is read-only and any thread may use it.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/sqlite/library_loader.h"
#include "platform/sqlite/sqlite_api.h"

namespace sqlite {

// The library could not be loaded or lacks a function this layer needs.
class BindingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Binding {
 public:
  // Loads by the rules above with `devLibrary` as the development copy
  // (empty: none). Throws BindingError.
  static std::unique_ptr<Binding> load(const std::filesystem::path& devLibrary);

  // The process-wide binding, loaded on first use with the configured
  // development copy, and kept until the process ends. Throws BindingError
  // while the library cannot be loaded.
  static const Binding& instance();

  // The development copy this build was configured with (empty: none).
  static std::filesystem::path configuredDevLibrary();

  // The plain library name that the system search looks for.
  static const char* plainLibraryName();

  const capi::Api& api() const { return api_; }
  const std::filesystem::path& file() const { return file_; }
  std::string version() const { return api_.libversion(); }

 private:
  Binding() = default;
  std::unique_ptr<LoadedLibrary> library_;
  std::filesystem::path file_;
  capi::Api api_{};
};

// The app's first step: loads the process-wide binding and then opens and
// closes an in-memory database on the calling thread, so the library is known
// to work before any database call. Throws BindingError on any failure.
void prepareBinding();

}  // namespace sqlite
