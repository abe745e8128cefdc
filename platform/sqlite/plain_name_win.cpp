/*
 * Gives the Windows build the DLL file name of SQLite as Binding's plain library name.
 */
#include "platform/sqlite/binding.h"

namespace sqlite {
const char* Binding::plainLibraryName() { return "sqlite3.dll"; }
}  // namespace sqlite
