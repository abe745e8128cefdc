#pragma once
// The part of SQLite's C interface that this layer uses, declared here so that
// nothing links against SQLite: the library is loaded at run time and every
// function is looked up by name (binding.h). Constants and signatures follow
// SQLite's documented C API; the opaque handle types live in our namespace.

#include <cstdint>

namespace sqlite::capi {

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

using Destructor = void (*)(void*);
// SQLITE_TRANSIENT: SQLite copies the bound bytes before the bind returns.
inline Destructor transient() { return reinterpret_cast<Destructor>(static_cast<intptr_t>(-1)); }

constexpr int kOk = 0;
constexpr int kError = 1;
constexpr int kConstraint = 19;
constexpr int kRow = 100;
constexpr int kDone = 101;
constexpr int kConstraintPrimaryKey = kConstraint | (6 << 8);
constexpr int kConstraintUnique = kConstraint | (8 << 8);

constexpr int kOpenReadWrite = 0x00000002;
constexpr int kOpenCreate = 0x00000004;
constexpr int kOpenNoMutex = 0x00008000;

constexpr int kInteger = 1;
constexpr int kFloat = 2;
constexpr int kText = 3;
constexpr int kBlob = 4;
constexpr int kNull = 5;

// One pointer per C function, filled by the binding.
struct Api {
  const char* (*libversion)();
  int (*threadsafe)();
  int (*open_v2)(const char* filename, sqlite3** db, int flags, const char* vfs);
  int (*close_v2)(sqlite3*);
  int (*extended_result_codes)(sqlite3*, int onoff);
  const char* (*errmsg)(sqlite3*);
  int (*extended_errcode)(sqlite3*);
  const char* (*errstr)(int);
  int (*keyword_check)(const char*, int);

  int (*prepare_v2)(sqlite3*, const char* sql, int bytes, sqlite3_stmt** stmt, const char** tail);
  int (*finalize)(sqlite3_stmt*);
  int (*step)(sqlite3_stmt*);
  int (*reset)(sqlite3_stmt*);
  int (*bind_parameter_count)(sqlite3_stmt*);
  int (*bind_null)(sqlite3_stmt*, int);
  int (*bind_int64)(sqlite3_stmt*, int, int64_t);
  int (*bind_double)(sqlite3_stmt*, int, double);
  int (*bind_text)(sqlite3_stmt*, int, const char*, int, Destructor);
  int (*bind_blob)(sqlite3_stmt*, int, const void*, int, Destructor);

  int (*column_count)(sqlite3_stmt*);
  const char* (*column_name)(sqlite3_stmt*, int);
  int (*column_type)(sqlite3_stmt*, int);
  int64_t (*column_int64)(sqlite3_stmt*, int);
  double (*column_double)(sqlite3_stmt*, int);
  const unsigned char* (*column_text)(sqlite3_stmt*, int);
  const void* (*column_blob)(sqlite3_stmt*, int);
  int (*column_bytes)(sqlite3_stmt*, int);
  // A column's value, read with the value_ functions: one call per column
  // instead of one per question (type, content, size).
  sqlite3_value* (*column_value)(sqlite3_stmt*, int);
  int (*value_type)(sqlite3_value*);
  int64_t (*value_int64)(sqlite3_value*);
  double (*value_double)(sqlite3_value*);
  const unsigned char* (*value_text)(sqlite3_value*);
  const void* (*value_blob)(sqlite3_value*);
  int (*value_bytes)(sqlite3_value*);

  int (*changes)(sqlite3*);
  int64_t (*last_insert_rowid)(sqlite3*);
  int (*get_autocommit)(sqlite3*);
};

}  // namespace sqlite::capi
