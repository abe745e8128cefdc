#pragma once
// Database failures of the access layer, of two kinds:
//  - reported by SQLite: SQLite's message and extended result code;
//  - raised on our side, such as "error database_closed" for a statement
//    issued through a closed handle (result code 0).
// what() is a description for people: the message, the code, the statement
// and the database path, e.g.
//   no such table: data (code 1: SQL logic error) in "SELECT * FROM data" on /tmp/x.db

#include <exception>
#include <stdexcept>
#include <string>

namespace sqlite {

class DatabaseException : public std::runtime_error {
 public:
  static DatabaseException fromSqlite(std::string message, int extendedCode, std::string codeText, std::string sql,
                                      std::string path);
  static DatabaseException raised(std::string message, std::string sql = {}, std::string path = {});

  // SQLite's own text, or ours ("error database_closed"), undecorated.
  const std::string& message() const { return message_; }
  // SQLite's extended result code; 0 for failures raised on our side.
  int resultCode() const { return resultCode_; }
  bool isFromSqlite() const { return resultCode_ != 0; }
  const std::string& sql() const { return sql_; }
  const std::string& path() const { return path_; }

 private:
  DatabaseException(std::string description, std::string message, int code, std::string sql, std::string path);
  std::string message_;
  int resultCode_;
  std::string sql_;
  std::string path_;
};

// The message of a statement through a closed handle.
inline constexpr const char* kDatabaseClosed = "error database_closed";

// A UNIQUE or PRIMARY KEY constraint refused the statement: told by the result
// code, or by SQLite's message "UNIQUE constraint failed: " (any case).
bool isUniqueConstraintError(const std::exception& error);
bool isUniqueConstraintError(const std::exception_ptr& error);

// The statement named a table the database lacks ("no such table: ...").
bool isNoSuchTableError(const std::exception& error);

}  // namespace sqlite
