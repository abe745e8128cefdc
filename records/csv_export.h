#pragma once
// Writing table `data` to exported_data.csv in a folder the user picks.

#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/sqlite/record.h"

namespace app {

// The file name the export writes inside the picked folder.
inline constexpr const char* kExportFileName = "exported_data.csv";

// Reads table `data` with readRecord's statements (open, SELECT * FROM data,
// close) and then does what exportToCSV does with the rows; each row goes
// into the file's text as it is read, so the Records are never all held. A
// failed read ends it before any dialog is shown.
async::Future<void> exportDataToCSV(std::string path);

// Writes the Records, always as the six columns UID, Name, Grp, AccTime,
// Notes and Grp2 (a column a Record lacks, by exact name, is written null),
// to the picked folder + "/exported_data.csv", replacing any file there as a
// whole, and prints "CSV file saved at: " and that path. A cancelled folder
// dialog prints "User canceled the directory picking" and writes nothing.
// Nothing is caught: a failed dialog or write ends it with that failure.
//
// Threads: the UI event loop, which the folder dialog holds while it is open.
async::Future<void> exportToCSV(std::vector<sqlite::Record> records);

}  // namespace app
