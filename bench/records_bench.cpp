// The records workspace at 100,000 records, each figure beside its reference
// measured in the same run:
//
// Times are CPU times of every thread (of the sqlite3 shell: its own), so
// that a machine busy with other work changes the ratios little.
//
//   readRecord              vs a raw prepare/step/column_text loop over the same file
//   memory of the Records   vs the byte count of their text
//   records screen frames   a pick and a typed character at 1k, 10k, 100k records
//                           (the headless engine), vs the same at 1k
//   exportDataToCSV         vs the sqlite3 shell's -csv export of the same six columns;
//                           its peak memory vs the size of the file
//
// Run: build/bench/bench/records_bench [rows]   (rows: 100000 when not given)
// Data is generated into a temporary folder and removed at the end.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/async/event_loop.h"
#include "platform/async/future.h"
#include "platform/dialogs/scripted_file_dialogs.h"
#include "platform/sqlite/binding.h"
#include "platform/sqlite/database_factory.h"
#include "platform/sqlite/utf8_path.h"
#include "platform/ui/app.h"
#include "platform/ui/material/progress_indicator.h"
#include "platform/ui/material/text_field.h"
#include "platform/ui/testing/widget_tester.h"
#include "records/csv_export.h"
#include "records/my_app_state.h"
#include "records/record_table.h"

namespace {

namespace fs = std::filesystem;
namespace find = ui::testing::find;
using Records = std::vector<sqlite::Record>;

struct Line {
  std::string what;
  std::string ours;
  std::string reference;
  double ratio;
  double goal;
};

std::string fixed(double v, int decimals) {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(decimals);
  out << v;
  return out.str();
}
std::string ms(double v) { return fixed(v, v < 10 ? 3 : 1) + " ms"; }
std::string mib(double bytes) { return fixed(bytes / (1024.0 * 1024.0), 1) + " MiB"; }

// The future, done; its value is read in place, not copied.
template <class T>
async::Future<T> awaitOn(async::EventLoop& loop, async::Future<T> future) {
  if (!loop.runUntil([&] { return future.isDone(); }, std::chrono::minutes(5)))
    throw std::runtime_error("the database never answered");
  if (future.hasError()) std::rethrow_exception(future.error());
  return future;
}

// The app's factory and dialogs, as its entry installs them, on a loop of this thread.
struct AppDatabase {
  AppDatabase() { sqlite::setDefaultDatabaseFactory(std::make_shared<sqlite::DatabaseFactory>()); }
  ~AppDatabase() {
    sqlite::setDefaultDatabaseFactory(nullptr);
    loop.runReadyTasks();
  }
  async::EventLoop loop;
};

// The reference reader: what any C program does to read the table.
size_t rawStepLoop(const fs::path& file) {
  const sqlite::capi::Api& api = sqlite::Binding::instance().api();
  sqlite::capi::sqlite3* db = nullptr;
  api.open_v2(sqlite::utf8FromPath(file).c_str(), &db, sqlite::capi::kOpenReadWrite, nullptr);
  sqlite::capi::sqlite3_stmt* stmt = nullptr;
  api.prepare_v2(db, "SELECT * FROM data", -1, &stmt, nullptr);
  const int columns = api.column_count(stmt);
  size_t seen = 0;
  while (api.step(stmt) == sqlite::capi::kRow)
    for (int i = 0; i < columns; ++i) seen += api.column_text(stmt, i) != nullptr;
  api.finalize(stmt);
  api.close_v2(db);
  return seen;
}

void readAndHold(const fs::path& file, std::vector<Line>& lines) {
  const std::string path = sqlite::utf8FromPath(file);
  AppDatabase app;
  awaitOn(app.loop, app::readRecord(path));  // the worker starts, the file is cached

  // The two alternate, so that both meet the same state of the machine and
  // of the allocator; the best of each counts.
  volatile size_t sink = 0;
  std::vector<double> raws, ourss;
  for (int i = 0; i < 9; ++i) {
    raws.push_back(bench::millisecondsOf([&] { sink = sink + rawStepLoop(file); }));
    async::Future<Records> read;
    // Until the Records are in hand; freeing them afterwards is not counted,
    // as the reference keeps nothing.
    ourss.push_back(bench::millisecondsOf([&] { read = awaitOn(app.loop, app::readRecord(path)); }));
    sink = sink + read.value().size();
  }
  const double raw = *std::min_element(raws.begin(), raws.end());
  const double ours = *std::min_element(ourss.begin(), ourss.end());
  if (std::getenv("RECORDS_BENCH_EACH")) {
    std::cout << "readRecord / raw loop, each run:";
    for (size_t i = 0; i < raws.size(); ++i) std::cout << " " << fixed(ourss[i], 1) << "/" << fixed(raws[i], 1);
    std::cout << "\n";
  }
  lines.push_back({"readRecord, in process", ms(ours), "raw sqlite3 step loop: " + ms(raw), ours / raw, 1.5});

  const size_t text = bench::textBytesOfTable(file);
  const size_t before = bench::heapInUse();
  size_t held = 0;
  {
    async::Future<Records> records = awaitOn(app.loop, app::readRecord(path));
    held = bench::heapInUse() - before;
  }
  lines.push_back({"memory held by the Records", mib(static_cast<double>(held)),
                   "their text: " + mib(static_cast<double>(text)), static_cast<double>(held) / static_cast<double>(text),
                   5});
}

// The records screen over one database, as the app starts it, with the list shown.
class Screen {
 public:
  explicit Screen(const std::string& path) {
    sqlite::setDefaultDatabaseFactory(std::make_shared<sqlite::DatabaseFactory>());
    previous_ = dialogs::setFileDialogs(dialogs_);
    tester_.pumpWidget(ui::MaterialApp({.home = app::MyApp()}));
    dialogs_->answerOpenFile(path);
    tester_.tap(find::text("Select file"));
    tester_.pump();
    if (!tester_.runAsync([&] { return tester_.count(find::byType<ui::CircularProgressIndicator>()) == 0; },
                          std::chrono::minutes(2)))
      throw std::runtime_error("the list's read never ended");
    tester_.pump();
    // The first record's UID (see makeRecordsDatabase).
    entry_ = tester_.getCenter(find::text("UID: 0000007919"));
    app::MyAppState& state = tester_.state<app::MyAppState>(find::byType<app::MyApp>());
    const ui::TextEditingController* name = &state.changeNameController;
    nameField_ = std::make_unique<ui::testing::Finder>(find::byWidgetPredicate(
        [name](const ui::Widget& w) {
          auto* field = dynamic_cast<const ui::TextField*>(&w);
          return field && field->options().controller == name;
        },
        "the Change panel's name field"));
  }
  ~Screen() {
    dialogs::setFileDialogs(previous_);
    sqlite::setDefaultDatabaseFactory(nullptr);
    tester_.loop().runReadyTasks();
  }

  // A tap on the first entry and the frame after it.
  double pickFrame() {
    return bench::millisecondsOf([&] {
      tester_.tapAt(entry_);
      tester_.pump();
    });
  }
  // One character typed into the Change panel's name field and the frame after it.
  double typedCharacterFrame() {
    return bench::millisecondsOf([&] {
      tester_.sendChar('x');
      tester_.pump();
    });
  }
  const std::string& nameText() {
    return tester_.state<app::MyAppState>(find::byType<app::MyApp>()).changeNameController.text();
  }
  void focusNameField() {
    tester_.enterText(*nameField_, "");
    tester_.pump();
  }

 private:
  ui::testing::WidgetTester tester_;
  std::shared_ptr<dialogs::ScriptedFileDialogs> dialogs_ = std::make_shared<dialogs::ScriptedFileDialogs>();
  std::shared_ptr<dialogs::FileDialogs> previous_;
  ui::Offset entry_;
  std::unique_ptr<ui::testing::Finder> nameField_;
};

struct FrameCosts {
  double pick;
  double typed;
};

FrameCosts frameCosts(const fs::path& file) {
  Screen screen(sqlite::utf8FromPath(file));
  std::vector<double> picks, typed;
  for (int i = 0; i < 5; ++i) screen.pickFrame();
  for (int i = 0; i < 40; ++i) picks.push_back(screen.pickFrame());
  screen.focusNameField();
  for (int i = 0; i < 5; ++i) screen.typedCharacterFrame();
  for (int i = 0; i < 40; ++i) typed.push_back(screen.typedCharacterFrame());
  if (screen.nameText().size() < 45) throw std::runtime_error("the typed characters did not reach the name field");
  return {bench::median(picks), bench::median(typed)};
}

void frames(const std::vector<std::pair<int, fs::path>>& files, std::vector<Line>& lines) {
  std::vector<FrameCosts> costs;
  for (const auto& [rows, file] : files) costs.push_back(frameCosts(file));
  for (size_t i = 1; i < files.size(); ++i) {
    const std::string at = " at " + std::to_string(files[i].first) + " records";
    const std::string base = " at " + std::to_string(files[0].first);
    lines.push_back({"records screen, pick frame" + at, ms(costs[i].pick), "the same" + base + ": " + ms(costs[0].pick),
                     costs[i].pick / costs[0].pick, 1.2});
    lines.push_back({"records screen, typed character" + at, ms(costs[i].typed),
                     "the same" + base + ": " + ms(costs[0].typed), costs[i].typed / costs[0].typed, 1.2});
  }
}

// In a process of its own, so that its peak resident size is the export's own.
int exportChild(const std::string& database, const std::string& folder) {
  AppDatabase app;
  auto answers = std::make_shared<dialogs::ScriptedFileDialogs>();
  auto previous = dialogs::setFileDialogs(answers);
  answers->answerPickFolder(folder);
  bench::resetPeakResident();
  const size_t before = bench::residentBytes();
  const double took = bench::millisecondsOf([&] { awaitOn(app.loop, app::exportDataToCSV(database)); });
  const size_t peak = bench::peakResidentBytes() - before;
  dialogs::setFileDialogs(previous);
  std::cerr << "RESULT " << took << " " << peak << std::endl;
  return 0;
}

std::string runCapturingStderr(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1 >/dev/null").c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  if (pclose(pipe) != 0) throw std::runtime_error(command + " failed: " + out);
  return out;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

void exporting(const fs::path& self, const fs::path& file, const fs::path& folder, std::vector<Line>& lines) {
  if (std::system("command -v sqlite3 >/dev/null") != 0) throw std::runtime_error("the sqlite3 shell is missing");
  const fs::path reference = folder / "reference.csv";
  const std::string shell = "sqlite3 -csv -header " + quoted(file) +
                            " 'SELECT UID, Name, Grp, AccTime, Notes, Grp2 FROM data' > " + quoted(reference);
  const double shellTime = bench::bestOf(3, [&] {
    return bench::childMillisecondsOf([&] {
      if (std::system(shell.c_str()) != 0) throw std::runtime_error("the sqlite3 shell failed");
    });
  });

  double best = 1e30;
  size_t peak = 0;
  for (int i = 0; i < 3; ++i) {
    std::istringstream result(runCapturingStderr(quoted(self) + " --export-child " + quoted(file) + " " + quoted(folder)));
    std::string word;
    while (result >> word && word != "RESULT") {
    }
    double took = 0;
    size_t childPeak = 0;
    if (!(result >> took >> childPeak)) throw std::runtime_error("the export's process reported nothing");
    best = std::min(best, took);
    peak = std::max(peak, childPeak);
  }
  const double fileSize = static_cast<double>(fs::file_size(folder / app::kExportFileName));
  lines.push_back({"exportDataToCSV", ms(best), "sqlite3 -csv, same six columns: " + ms(shellTime), best / shellTime, 1.5});
  lines.push_back({"exportDataToCSV, peak memory", mib(static_cast<double>(peak)), "the file: " + mib(fileSize),
                   static_cast<double>(peak) / fileSize, 3});
}

void print(const std::vector<Line>& lines) {
  size_t w0 = 4, w1 = 13, w2 = 9;
  for (const Line& l : lines) {
    w0 = std::max(w0, l.what.size());
    w1 = std::max(w1, l.ours.size());
    w2 = std::max(w2, l.reference.size());
  }
  auto pad = [](std::string s, size_t w) { return s + std::string(w - s.size() + 2, ' '); };
  std::cout << pad("what", w0) << pad("this program", w1) << pad("reference", w2) << "ratio    goal    met\n";
  bool all = true;
  for (const Line& l : lines) {
    const bool met = l.ratio <= l.goal;
    all = all && met;
    std::cout << pad(l.what, w0) << pad(l.ours, w1) << pad(l.reference, w2) << pad(fixed(l.ratio, 2) + "x", 7)
              << pad("<= " + fixed(l.goal, 1) + "x", 6) << (met ? "yes" : "NO") << "\n";
  }
  std::cout << (all ? "every goal met\n" : "some goals not met\n");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 4 && std::string(argv[1]) == "--export-child") return exportChild(argv[2], argv[3]);
    const int rows = argc > 1 ? std::stoi(argv[1]) : 100000;
    bench::ScratchFolder scratch;
    std::vector<std::pair<int, fs::path>> files;
    for (int n : {rows / 100, rows / 10, rows}) {
      files.emplace_back(n, scratch.path / ("records-" + std::to_string(n) + ".db"));
      bench::makeRecordsDatabase(files.back().second, n);
    }
    const fs::path& biggest = files.back().second;
    std::cout << rows << " records of 6 columns, " << mib(static_cast<double>(bench::textBytesOfTable(biggest)))
              << " of text, in " << biggest << "\n\n";

    std::vector<Line> lines;
    readAndHold(biggest, lines);
    exporting(fs::read_symlink("/proc/self/exe"), biggest, scratch.path, lines);
    frames(files, lines);
    print(lines);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "records_bench: " << e.what() << "\n";
    return 1;
  }
}
