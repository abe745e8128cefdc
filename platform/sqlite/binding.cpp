/*
 * Loads SQLite at run time and resolves every C function this layer calls into a capi::Api table.
 * load() picks the development copy or the plain name and then requires thread support. instance()
 * keeps one process-wide binding that is never freed, and prepareBinding() forces that load and
 * checks that the library can open a database. Every failure surfaces as a BindingError.
 */
#include "platform/sqlite/binding.h"

#include <cstdio>
#include <system_error>

#include "platform/sqlite/dev_library.h"
#include "platform/sqlite/utf8_path.h"

namespace sqlite {

namespace {

// Fn is the slot's function pointer type, so the cast gives each symbol the signature its Api
// field declares. One missing symbol fails the whole load.
template <class Fn>
void lookUp(const LoadedLibrary& library, const char* name, Fn& slot, const std::filesystem::path& file) {
  void* address = library.symbol(name);
  if (!address) throw BindingError("The SQLite library " + utf8FromPath(file) + " has no function " + name);
  slot = reinterpret_cast<Fn>(address);
}

void fillApi(const LoadedLibrary& library, const std::filesystem::path& file, capi::Api& api) {
// The macro appends the short name to "sqlite3_" to get the symbol name and also uses it as the
// Api field name, so each field must carry its symbol's name.
#define TOLVEN_SQLITE_FN(name) lookUp(library, "sqlite3_" #name, api.name, file)
  TOLVEN_SQLITE_FN(libversion);
  TOLVEN_SQLITE_FN(threadsafe);
  TOLVEN_SQLITE_FN(open_v2);
  TOLVEN_SQLITE_FN(close_v2);
  TOLVEN_SQLITE_FN(extended_result_codes);
  TOLVEN_SQLITE_FN(errmsg);
  TOLVEN_SQLITE_FN(extended_errcode);
  TOLVEN_SQLITE_FN(errstr);
  TOLVEN_SQLITE_FN(keyword_check);
  TOLVEN_SQLITE_FN(prepare_v2);
  TOLVEN_SQLITE_FN(finalize);
  TOLVEN_SQLITE_FN(step);
  TOLVEN_SQLITE_FN(reset);
  TOLVEN_SQLITE_FN(bind_parameter_count);
  TOLVEN_SQLITE_FN(bind_null);
  TOLVEN_SQLITE_FN(bind_int64);
  TOLVEN_SQLITE_FN(bind_double);
  TOLVEN_SQLITE_FN(bind_text);
  TOLVEN_SQLITE_FN(bind_blob);
  TOLVEN_SQLITE_FN(column_count);
  TOLVEN_SQLITE_FN(column_name);
  TOLVEN_SQLITE_FN(column_type);
  TOLVEN_SQLITE_FN(column_int64);
  TOLVEN_SQLITE_FN(column_double);
  TOLVEN_SQLITE_FN(column_text);
  TOLVEN_SQLITE_FN(column_blob);
  TOLVEN_SQLITE_FN(column_bytes);
  TOLVEN_SQLITE_FN(column_value);
  TOLVEN_SQLITE_FN(value_type);
  TOLVEN_SQLITE_FN(value_int64);
  TOLVEN_SQLITE_FN(value_double);
  TOLVEN_SQLITE_FN(value_text);
  TOLVEN_SQLITE_FN(value_blob);
  TOLVEN_SQLITE_FN(value_bytes);
  TOLVEN_SQLITE_FN(changes);
  TOLVEN_SQLITE_FN(last_insert_rowid);
  TOLVEN_SQLITE_FN(get_autocommit);
#undef TOLVEN_SQLITE_FN
}

}  // namespace

std::filesystem::path Binding::configuredDevLibrary() {
  return pathFromUtf8(kDevLibrary);
}

std::unique_ptr<Binding> Binding::load(const std::filesystem::path& devLibrary) {
  std::unique_ptr<Binding> binding(new Binding());
  std::string error;
  std::error_code ec;
  // The error_code overload of exists() does not throw. An error counts as absent, so an
  // unreadable development copy falls back to the plain name just as a missing one does.
  if (!devLibrary.empty() && std::filesystem::exists(devLibrary, ec)) {
    binding->library_ = LoadedLibrary::openFile(devLibrary, error);
    if (!binding->library_) {
      std::string line = "Failed to load sqlite3.dll at " + utf8FromPath(devLibrary);
      std::fprintf(stderr, "%s\n", line.c_str());
      std::fflush(stderr);
      throw BindingError(line + " (" + error + ")");
    }
  } else {
    binding->library_ = LoadedLibrary::openByName(plainLibraryName(), error);
    if (!binding->library_)
      throw BindingError(std::string("Cannot load the SQLite library ") + plainLibraryName() + " (" + error + ")");
  }
  binding->file_ = binding->library_->filePath();
  // When the loader reports no path, error messages name the development copy or the plain name
  // instead.
  if (binding->file_.empty()) binding->file_ = devLibrary.empty() ? plainLibraryName() : devLibrary;
  fillApi(*binding->library_, binding->file_, binding->api_);
  // The database worker and the UI thread both use the library.
  if (binding->api_.threadsafe() == 0)
    throw BindingError("The SQLite library " + utf8FromPath(binding->file_) + " was built without thread support");
  return binding;
}

const Binding& Binding::instance() {
  // Never unloaded: connections closed during static destruction (a default
  // factory destroyed at exit) still need it, whatever the order.
  static const Binding* const binding = load(configuredDevLibrary()).release();
  return *binding;
}

void prepareBinding() {
  const capi::Api& api = Binding::instance().api();
  capi::sqlite3* db = nullptr;
  int rc = api.open_v2(":memory:", &db, capi::kOpenReadWrite | capi::kOpenCreate, nullptr);
  // With a handle, errmsg gives SQLite's detail; without one, only errstr of the code is
  // available. The text is taken before close_v2 frees the handle.
  std::string message = db ? api.errmsg(db) : api.errstr(rc);
  // close_v2 runs even when opening failed, because SQLite may return a handle on failure; a null
  // handle does nothing.
  api.close_v2(db);
  if (rc != capi::kOk) throw BindingError("SQLite cannot open an in-memory database: " + message);
}

}  // namespace sqlite
