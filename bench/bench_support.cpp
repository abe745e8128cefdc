/*
 * Creates the records benchmark's database and measures around it: a scratch folder, a small
 * sqlite connection for building table `data` and counting its text bytes, CPU-time clocks for
 * this process and for its waited-for children, and memory readings from glibc's allocator and
 * /proc/self/status. Connection opens its file on construction and closes it on destruction.
 * resetPeakResident must run before a stretch of work for peakResidentBytes to report that
 * stretch's peak.
 */
#include "bench/bench_support.h"

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>

#include "platform/sqlite/binding.h"
#include "platform/memory/large_blocks.h"
#include "platform/sqlite/utf8_path.h"

namespace bench {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  std::random_device rd;
  // The folder name carries two random draws in decimal, so concurrent runs are unlikely to share
  // a folder.
  path = fs::temp_directory_path() / ("records-bench-" + std::to_string(rd()) + std::to_string(rd()));
  fs::create_directories(path);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path, ec);
}

namespace {

using sqlite::capi::Api;

struct Connection {
  Connection(const Api& api, const fs::path& file) : api(api) {
    const std::string name = sqlite::utf8FromPath(file);
    if (api.open_v2(name.c_str(), &db, sqlite::capi::kOpenReadWrite | sqlite::capi::kOpenCreate, nullptr) !=
        sqlite::capi::kOk)
      throw std::runtime_error("cannot open " + name);
  }
  ~Connection() { api.close_v2(db); }
  // Steps the statement once. That is enough for CREATE and for INSERT ... SELECT, which finish in
  // one step; a row-returning statement stops after its first row, and kRow is accepted as
  // success.
  void execute(const std::string& sql) {
    sqlite::capi::sqlite3_stmt* stmt = nullptr;
    if (api.prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != sqlite::capi::kOk)
      throw std::runtime_error(std::string(api.errmsg(db)) + " in " + sql);
    int rc = api.step(stmt);
    api.finalize(stmt);
    if (rc != sqlite::capi::kDone && rc != sqlite::capi::kRow)
      throw std::runtime_error(std::string(api.errmsg(db)) + " in " + sql);
  }
  const Api& api;
  sqlite::capi::sqlite3* db = nullptr;
};

}  // namespace

// All rows come from one recursive-CTE INSERT inside SQLite. Row i=1 gets UID printf('%010d',
// 7919) = "0000007919". Since the CTE always yields i=1, rows below 1 still insert one row.
void makeRecordsDatabase(const fs::path& file, int rows) {
  Connection c(sqlite::Binding::instance().api(), file);
  c.execute("CREATE TABLE data (UID TEXT, Name TEXT, Grp TEXT, AccTime TEXT, Notes TEXT, Grp2 TEXT)");
  // Card numbers, names of 9 to 20 letters, a few groups and time windows;
  // one note in three.
  c.execute(
      "INSERT INTO data "
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
      std::to_string(rows) +
      ") "
      "SELECT printf('%010d', (i * 7919) % 4000000000), "
      "  printf('%s %s', "
      "    CASE i % 7 WHEN 0 THEN 'Anna' WHEN 1 THEN 'Bernhard' WHEN 2 THEN 'Chiara' WHEN 3 THEN 'Dmitri' "
      "      WHEN 4 THEN 'Eleonore' WHEN 5 THEN 'Farid' ELSE 'Gwendolyn' END, "
      "    CASE (i / 7) % 5 WHEN 0 THEN 'Meier' WHEN 1 THEN 'Okonkwo' WHEN 2 THEN 'Lindqvist' "
      "      WHEN 3 THEN 'Castellanos' ELSE 'Ng' END), "
      "  CASE i % 4 WHEN 0 THEN 'staff' WHEN 1 THEN 'visitors' WHEN 2 THEN 'night shift' ELSE 'admin' END, "
      "  CASE i % 3 WHEN 0 THEN '08:00-17:00' WHEN 1 THEN '00:00-23:59' ELSE '06:00-14:00' END, "
      "  CASE WHEN i % 3 = 0 THEN printf('badge %d, floor %d', i, i % 12) END, "
      "  printf('g%d', i % 9) "
      "FROM n");
}

size_t textBytesOfTable(const fs::path& file) {
  Connection c(sqlite::Binding::instance().api(), file);
  const Api& api = c.api;
  sqlite::capi::sqlite3_stmt* stmt = nullptr;
  api.prepare_v2(c.db, "SELECT * FROM data", -1, &stmt, nullptr);
  size_t bytes = 0;
  const int columns = api.column_count(stmt);
  while (api.step(stmt) == sqlite::capi::kRow)
    for (int i = 0; i < columns; ++i) {
      // column_text is called first so that column_bytes counts the value's text form; a NULL
      // yields 0 bytes.
      api.column_text(stmt, i);
      bytes += static_cast<size_t>(api.column_bytes(stmt, i));
    }
  api.finalize(stmt);
  return bytes;
}

namespace {

double cpuMilliseconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  // For example, 2 s and 500,000,000 ns give 2000 + 500 = 2500 ms.
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double childrenCpuMilliseconds() {
  rusage usage{};
  // RUSAGE_CHILDREN covers only children that have ended and been waited for, so `run` must reap
  // its children for them to count.
  getrusage(RUSAGE_CHILDREN, &usage);
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace

double millisecondsOf(const std::function<void()>& run) {
  const double start = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
  run();
  return cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - start;
}

double childMillisecondsOf(const std::function<void()>& run) {
  const double start = childrenCpuMilliseconds();
  run();
  return childrenCpuMilliseconds() - start;
}

double bestOf(int times, const std::function<double()>& measure) {
  // The first measurement seeds the minimum, so a `times` of 1 or less still measures once.
  double best = measure();
  for (int i = 1; i < times; ++i) best = std::min(best, measure());
  return best;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  // For even counts this is the upper middle: {1,2,3,4} gives index 2, the value 3. Empty input
  // gives 0.
  return values.empty() ? 0 : values[values.size() / 2];
}

size_t heapInUse() {
  malloc_trim(0);
  const struct mallinfo2 info = mallinfo2();
  // uordblks counts bytes in chunks in use, and hblkhd counts bytes in malloc's own mmap'd blocks.
  return info.uordblks + info.hblkhd + memory::largeBlockBytesInUse();
}

namespace {

size_t statusField(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    // Keys end in a colon, and values are in kB, so they are scaled by 1024. The rest of a
    // non-matching line is skipped, up to 4096 characters.
    if (key == name + ":") {
      size_t kib = 0;
      status >> kib;
      return kib * 1024;
    }
    status.ignore(1 << 12, '\n');
  }
  throw std::runtime_error("no " + name + " in /proc/self/status");
}

}  // namespace

// Writing "5" to clear_refs resets VmHWM to the current resident size.
void resetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }
size_t residentBytes() { return statusField("VmRSS"); }
size_t peakResidentBytes() { return statusField("VmHWM"); }

}  // namespace bench
