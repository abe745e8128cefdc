#pragma once
// Replacing the rows of table `data` with those of a CSV file the user picks.

#include <string>
#include <string_view>

#include "platform/async/future.h"

namespace app {

// Opens the database at `path`, asks for a CSV file (filter "Files (*.csv)"),
// then replaces the rows of `data` with the file's rows, all or nothing:
//  1. Off the UI loop, reads the whole file as UTF-8 (without its byte-order
//     mark), parses it and checks that no data row is shorter than the
//     header. A failure here (the file is gone, is not UTF-8, has a short
//     row: std::out_of_range naming the file, the row and both counts)
//     ends the import before anything has changed.
//  2. In one transaction of the access layer: creates `data` from the
//     header when the database lacks it (one TEXT column per name), deletes
//     its rows and inserts every data row through one prepared insert. Any
//     failure rolls all of it back; the table is as it was, rows and
//     existence, and the import fails with that failure.
//  3. Closes the database.
// A cancelled dialog changes nothing; a file without rows only empties the
// table (a database without it has nothing to empty). Both end without
// failure. A failure skips the close; the import's hold of the path's
// connection is released when its handle goes away, so other holders and
// the next operation on the path keep a working connection.
//
// Column names from the header never reach the SQL text unquoted: each is an
// identifier in double quotes (inner ones doubled), and every value is a
// bound parameter. Every value is bound as the field's own text, except in
// the column headed exactly "UID", where a field that is exactly a number's
// own text (csv::canonicalNumber) is bound as that number.
//
// Threads: the UI event loop; the dialog, the reading and the statements run
// apart from it.
async::Future<void> importCSVToTable(std::string path);

// A header name as an SQL identifier: trimmed of white space at both ends,
// in double quotes, inner double quotes doubled.
std::string quotedColumnName(std::string_view name);

}  // namespace app
