// The cost of "Import CSV" on a large file, against the sqlite3 shell's own
// import of the same file into the same schema in the same run.
//
// The file: 100,000 rows x 6 columns (10-digit UIDs, names, groups, times,
// notes), about 7 MB, generated here. Each run starts from a fresh copy of
// the same database (table `data` with 5 rows):
//   importCSVToTable   the app's import, end to end: open, dialog (scripted,
//                      answered at once), read, parse, one transaction, close
//   sqlite3 .import    `sqlite3 DB ".import --csv --skip 1 FILE data"`, the
//                      shell started as a process of its own
// The two alternate; each time is the median of the runs, the memory the
// most that a run added to the process's peak resident size. Goals: the
// import takes at most 1.0x the shell's time, and the memory it adds to the
// process at its peak is at most 4x the file's size.
//
//   csv_import_bench [rows] [runs]      (defaults: 100000 9)

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/async/event_loop.h"
#include "platform/async/future.h"
#include "platform/dialogs/scripted_file_dialogs.h"
#include "platform/sqlite/database_factory.h"
#include "records/csv_import.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

[[noreturn]] void die(const std::string& why) {
  std::fprintf(stderr, "csv_import_bench: %s\n", why.c_str());
  std::exit(1);
}

std::string makeCsv(int rows) {
  static const char* kFirst[] = {"Anna", "Bela", "Chiara", "Dmitri", "Eszter", "Farid", "Greta", "Hugo",
                                 "Ines", "Jonas", "Katja", "Luca", "Mira", "Noah", "Olga", "Piet"};
  static const char* kLast[] = {"Varga", "Novak", "Rossi", "Keller", "Moreau", "Silva", "Berg", "Ortiz"};
  static const char* kTimes[] = {"08:00-17:00", "06:00-14:00", "14:00-22:00", "22:00-06:00", "00:00-23:59"};
  std::mt19937 random(20261216);
  std::string out = "UID,Name,Grp,AccTime,Notes,Grp2\r\n";
  out.reserve(static_cast<size_t>(rows) * 72);
  for (int i = 0; i < rows; ++i) {
    out += std::to_string(1000000000 + static_cast<int64_t>(i) * 7919);  // unique, 10 digits
    out += ',';
    out += kFirst[random() % 16];
    out += ' ';
    out += kLast[random() % 8];
    out += ",G";
    out += std::to_string(random() % 40);
    out += ',';
    out += kTimes[random() % 5];
    out += ",\"door ";
    out += std::to_string(random() % 12);
    out += ", badge of 2024-03\",";
    out += std::to_string(random() % 4);
    out += "\r\n";
  }
  return out;
}

// Resident memory now and at its peak since the last reset, in bytes.
long long statusField(const char* name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(name, 0) == 0) return std::atoll(line.c_str() + std::string(name).size()) * 1024;
  return -1;
}
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Fixture {
  async::EventLoop loop;
  std::shared_ptr<dialogs::ScriptedFileDialogs> dialogs = std::make_shared<dialogs::ScriptedFileDialogs>();
  std::shared_ptr<sqlite::DatabaseFactory> factory;

  explicit Fixture(const fs::path& folder) {
    sqlite::DatabaseFactory::Options options;
    options.defaultFolder = folder;
    factory = std::make_shared<sqlite::DatabaseFactory>(options);
    sqlite::setDefaultDatabaseFactory(factory);
    dialogs::setFileDialogs(dialogs);
  }
  ~Fixture() {
    dialogs::setFileDialogs(nullptr);
    sqlite::setDefaultDatabaseFactory(nullptr);
    factory.reset();
    loop.runReadyTasks();
  }

  template <class T>
  void wait(const async::Future<T>& future, const char* what) {
    if (!loop.runUntil([&] { return future.isDone(); }, std::chrono::minutes(10))) die(std::string(what) + ": no answer");
    if (future.hasError()) die(std::string(what) + ": " + async::describeError(future.error()));
  }

  async::Future<void> run(std::string path, std::vector<std::string> statements) {
    sqlite::Database db = co_await factory->openDatabase(path);
    for (const auto& sql : statements) {
      async::Future<void> running = db.execute(sql);
      co_await running;
    }
    async::Future<void> closing = db.close();
    co_await closing;
  }

  async::Future<std::vector<sqlite::Record>> query(std::string path, std::string sql) {
    sqlite::Database db = co_await factory->openDatabase(path);
    async::Future<std::vector<sqlite::Record>> rows = db.rawQuery(sql);
    std::vector<sqlite::Record> out = co_await rows;
    async::Future<void> closing = db.close();
    co_await closing;
    co_return out;
  }

  // Every stored value of the rows, with its type.
  std::vector<std::string> rowsOf(const std::string& path, const std::string& where) {
    auto rows = query(path, "SELECT typeof(UID) || UID || Name || Grp || AccTime || Notes || Grp2 AS r FROM data" + where +
                                " ORDER BY rowid");
    wait(rows, "rows");
    std::vector<std::string> out;
    for (const auto& row : rows.value()) out.emplace_back(row.get("r").text());
    return out;
  }

  int64_t count(const std::string& path) {
    auto rows = query(path, "SELECT count(*) AS n FROM data");
    wait(rows, "count");
    return rows.value().at(0).get("n").integer();
  }
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double runShell(const fs::path& db, const fs::path& csv) {
  std::string command = ".import --csv --skip 1 " + csv.string() + " data";
  std::string file = db.string();
  char* argv[] = {const_cast<char*>("sqlite3"), file.data(), command.data(), nullptr};
  const auto start = Clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, "sqlite3", nullptr, nullptr, argv, environ) != 0) die("cannot start the sqlite3 shell");
  int status = 0;
  waitpid(pid, &status, 0);
  const auto took = Clock::now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) die("the sqlite3 shell's import failed");
  return seconds(took);
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 9;
  if (rows < 1 || runs < 1) die("usage: csv_import_bench [rows] [runs]");

  std::random_device rd;
  const fs::path folder = fs::temp_directory_path() / ("csv-import-bench-" + std::to_string(rd()));
  fs::create_directories(folder);
  const fs::path csv = folder / "users.csv";
  const fs::path start = folder / "start.db";
  size_t fileSize = 0;
  {
    std::string text = makeCsv(rows);
    fileSize = text.size();
    std::ofstream(csv, std::ios::binary) << text;
  }

  std::vector<double> ours, shell, peaks;
  {
    Fixture f(folder);
    std::vector<std::string> setup = {"CREATE TABLE data (UID TEXT, Name TEXT, Grp TEXT, AccTime TEXT, Notes TEXT, Grp2 TEXT)"};
    for (int i = 0; i < 5; ++i)
      setup.push_back("INSERT INTO data VALUES ('" + std::to_string(100 + i) + "', 'Old', 'G1', 't', '', '0')");
    auto making = f.run(start.string(), setup);
    f.wait(making, "the starting database");

    for (int r = 0; r < runs; ++r) {
      const fs::path mine = folder / ("import-" + std::to_string(r) + ".db");
      const fs::path theirs = folder / ("shell-" + std::to_string(r) + ".db");
      fs::copy_file(start, mine);
      fs::copy_file(start, theirs);

      f.dialogs->answerOpenFile(csv.string());
      f.loop.runReadyTasks();
      const long long before = statusField("VmRSS:");
      resetPeak();
      const auto began = Clock::now();
      auto importing = app::importCSVToTable(mine.string());
      f.wait(importing, "importCSVToTable");
      ours.push_back(seconds(Clock::now() - began));
      peaks.push_back(static_cast<double>(statusField("VmHWM:") - before));

      shell.push_back(runShell(theirs, csv));

      if (r == 0 && f.rowsOf(mine.string(), "") != f.rowsOf(theirs.string(), " WHERE rowid > 5"))
        die("the import and the shell's import stored different rows");
      if (f.count(mine.string()) != rows) die("the import left the wrong number of rows");
      fs::remove(mine);
      fs::remove(theirs);
    }
  }
  fs::remove_all(folder);

  const double mb = 1024.0 * 1024.0;
  const double ratio = median(ours) / median(shell);
  // The first run's: later ones reuse memory the allocator kept.
  const double peak = *std::max_element(peaks.begin(), peaks.end());
  std::printf("CSV import of %d rows x 6 columns (%.1f MB), median of %d runs each\n", rows, fileSize / mb, runs);
  std::printf("  importCSVToTable                    %8.3f s\n", median(ours));
  std::printf("  sqlite3 .import --csv --skip 1      %8.3f s\n", median(shell));
  std::printf("  each run (import / shell):");
  for (size_t i = 0; i < ours.size(); ++i) std::printf(" %.2f/%.2f", ours[i], shell[i]);
  std::printf("\n");
  std::printf("  ratio                               %8.2fx   goal <= 1.0x: %s\n", ratio, ratio <= 1.0 ? "met" : "NOT MET");
  std::printf("  peak memory the import adds         %8.1f MB = %.1fx the file   goal <= 4x: %s\n", peak / mb,
              peak / static_cast<double>(fileSize), peak <= 4.0 * static_cast<double>(fileSize) ? "met" : "NOT MET");
  return 0;
}
