/*
 * Gives the POSIX build the versioned shared-object file name of SQLite as Binding's plain library
 * name.
 */
#include "platform/sqlite/binding.h"

namespace sqlite {
const char* Binding::plainLibraryName() { return "libsqlite3.so.0"; }
}  // namespace sqlite
