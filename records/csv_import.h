#pragma once
// Replacing the rows of table `data` with those of a CSV file the user picks.

#include <string>
#include <string_view>

#include "platform/async/future.h"

namespace app {

// Opens the database at `path`, asks for a CSV file (filter "Files (*.csv)"),
// deletes every row of `data` (a database without the table has none), reads
// the file as UTF-8 without its byte-order mark, creates `data` from the
// header row when the database lacks it (one TEXT column per name) and
// inserts every later row, one statement each, then closes the database.
//
// Completes without failure also when the dialog was cancelled (nothing
// changed) or the file held no rows (the table is left empty). Nothing is
// caught: the first failing step ends the import with its failure and leaves
// done what was done, the connection open for the next operation on the path
// to take over. A row with fewer fields than the header fails with
// std::out_of_range; the rows before it stay inserted.
//
// Column names from the header never reach the SQL text unquoted: each is an
// identifier in double quotes (inner ones doubled), and every value is a
// bound parameter. A column headed exactly "UID" gets the field as parsed (a
// number as a number); every other column gets the field's text.
//
// Threads: the UI event loop; the dialog runs apart from it.
async::Future<void> importCSVToTable(std::string path);

// A header name as an SQL identifier: trimmed of white space at both ends,
// in double quotes, inner double quotes doubled.
std::string quotedColumnName(std::string_view name);

}  // namespace app
