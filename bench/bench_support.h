#pragma once
// What the records benchmark needs around its measurements: a generated
// records database, clocks, and the process's memory as the system and the
// allocator see it. Linux only (it reads /proc and asks glibc's malloc).

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// A fresh folder under the system's temporary folder, removed at the end.
struct ScratchFolder {
  ScratchFolder();
  ~ScratchFolder();
  std::filesystem::path path;
};

// Writes table `data` (UID, Name, Grp, AccTime, Notes, Grp2, all TEXT, some
// Notes NULL) with `rows` rows of door-panel users to a new file at `file`,
// through the sqlite3 library the program loads.
void makeRecordsDatabase(const std::filesystem::path& file, int rows);

// The byte count of every value's text in table `data` (NULL counts 0).
size_t textBytesOfTable(const std::filesystem::path& file);

// Milliseconds of CPU time, of every thread of this process, that `run`
// took. CPU time rather than the wall clock, so that a machine busy with
// other work does not change the ratios much.
double millisecondsOf(const std::function<void()>& run);
// The CPU time of the child processes that `run` waited for.
double childMillisecondsOf(const std::function<void()>& run);
// The smallest of `times` measurements (the least disturbed one).
double bestOf(int times, const std::function<double()>& measure);
double median(std::vector<double> values);

// Bytes that malloc has handed out and not yet got back (its own mappings
// for large requests included), and the database layer's large row blocks,
// which it takes from the system directly.
size_t heapInUse();

// Resets the peak resident size that peakResidentBytes() reports.
void resetPeakResident();
size_t residentBytes();
size_t peakResidentBytes();

}  // namespace bench
