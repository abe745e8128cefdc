#pragma once
// The operations on table `data` of the database file the user chose. Each
// one opens the database at `path` through the default database factory,
// runs one statement, closes the database and then completes; none opens a
// transaction or catches anything, so every failure (a DatabaseException for
// the database's own) becomes the failure of the returned future. When the
// statement fails the close is not reached: the operation's hold of the
// path's shared connection goes with its handle when it ends, and the
// connection stays open for whoever else holds it.
//
// Threads: call on the UI event loop; the futures complete there. Two
// operations started in one step run their statements in the order started.

#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/sqlite/record.h"
#include "platform/sqlite/value.h"

namespace app {

// INSERT INTO data (<the row's columns, in its order>) VALUES (?, ...).
async::Future<void> addNewRow(std::string path, sqlite::Record row);

// SELECT * FROM data: one Record per row, in the order SQLite returns them.
async::Future<std::vector<sqlite::Record>> readRecord(std::string path);

// Sets `columnName` to `newValue` in the rows of the picked record: for
// "UID", UPDATE data SET UID = ? WHERE UID = ? (every row of that UID, the
// earlier value being the UID); for "Name", "Grp" and "AccTime",
// UPDATE data SET <column> = ? WHERE <column> = ? AND UID = ?, with `uid`
// (the UID those rows have now) bound last, so rows of other UIDs are never
// touched. Values are bound as they are given (a UID as the table holds it:
// text, integer or NULL); a NULL one is matched with IS instead of =, since
// = never matches NULL. Any other column name fails with
// std::invalid_argument before anything is opened.
async::Future<void> updateRecord(std::string path, sqlite::Value newValue, std::string columnName,
                                 sqlite::Value earlierValue, sqlite::Value uid);

// DELETE FROM data WHERE UID = ?: every row of that UID, matched as the table
// stores it (a NULL UID with IS).
async::Future<void> deleteRecord(std::string path, sqlite::Value uid);

}  // namespace app
