/*
 * Builds DatabaseException values and classifies failures. Both factories compose what() through
 * describe() while keeping the message, code, statement and path as separate fields. The
 * classifiers look only at DatabaseException and treat any other exception as no match.
 */
#include "platform/sqlite/database_exception.h"

#include <algorithm>
#include <cctype>

#include "platform/sqlite/sqlite_api.h"

namespace sqlite {

namespace {

std::string describe(const std::string& message, int code, const std::string& codeText, const std::string& sql,
                     const std::string& path) {
  // Each part is added only when present. For example, message "x", code 19, text "constraint
  // failed", no SQL and path "/a.db" give "x (code 19: constraint failed) on /a.db".
  std::string out = message;
  if (code != 0) {
    out += " (code " + std::to_string(code);
    if (!codeText.empty()) out += ": " + codeText;
    out += ")";
  }
  if (!sql.empty()) out += " in \"" + sql + "\"";
  if (!path.empty()) out += " on " + path;
  return out;
}

std::string lower(std::string text) {
  // Each char goes through unsigned char before tolower, because tolower is undefined for negative
  // values other than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

DatabaseException::DatabaseException(std::string description, std::string message, int code, std::string sql,
                                     std::string path)
    : std::runtime_error(description),
      message_(std::move(message)),
      resultCode_(code),
      sql_(std::move(sql)),
      path_(std::move(path)) {}

DatabaseException DatabaseException::fromSqlite(std::string message, int extendedCode, std::string codeText,
                                                std::string sql, std::string path) {
  std::string description = describe(message, extendedCode, codeText, sql, path);
  return DatabaseException(std::move(description), std::move(message), extendedCode, std::move(sql), std::move(path));
}

DatabaseException DatabaseException::raised(std::string message, std::string sql, std::string path) {
  std::string description = describe(message, 0, {}, sql, path);
  return DatabaseException(std::move(description), std::move(message), 0, std::move(sql), std::move(path));
}

bool isUniqueConstraintError(const std::exception& error) {
  const auto* db = dynamic_cast<const DatabaseException*>(&error);
  if (!db) return false;
  if (db->resultCode() == capi::kConstraintUnique || db->resultCode() == capi::kConstraintPrimaryKey) return true;
  // The message is lower-cased so the phrase matches in any case, and it may appear anywhere in
  // the message, not only at the start.
  return lower(db->message()).find("unique constraint failed: ") != std::string::npos;
}

bool isUniqueConstraintError(const std::exception_ptr& error) {
  if (!error) return false;
  try {
    // Rethrowing is the only way to reach the object an exception_ptr holds. A thrown value that
    // is not a std::exception gives false.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return isUniqueConstraintError(e);
  } catch (...) {
    return false;
  }
}

bool isNoSuchTableError(const std::exception& error) {
  const auto* db = dynamic_cast<const DatabaseException*>(&error);
  // rfind from position 0 is a prefix test: the message must begin with this exact, case-sensitive
  // text.
  return db && db->message().rfind("no such table: ", 0) == 0;
}

}  // namespace sqlite
