#pragma once
// Fixture for the records screen's tests: the screen as the app starts it,
// in the headless tester, over real SQLite files in a fresh temporary folder,
// with scripted open-file dialogs. The database worker can be held before
// each statement, so a test sees the list while its read is pending.

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/async/unhandled_error.h"
#include "platform/dialogs/scripted_file_dialogs.h"
#include "platform/sqlite/database_factory.h"
#include "platform/ui/material/progress_indicator.h"
#include "platform/ui/material/text_field.h"
#include "platform/ui/testing/widget_tester.h"
#include "records/my_app_state.h"

namespace app::testing {

namespace fs = std::filesystem;
namespace find = ui::testing::find;
using ui::testing::Finder;

struct TempFolder {
  fs::path path;
  TempFolder() {
    std::random_device rd;
    path = fs::temp_directory_path() / ("records-screen-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::vector<fs::path> files() const {
    std::vector<fs::path> out;
    for (auto& entry : fs::recursive_directory_iterator(path))
      if (entry.is_regular_file()) out.push_back(entry.path());
    return out;
  }
};

// Runs on the database worker before each statement: records its SQL and,
// while held, keeps the worker waiting.
class StatementGate {
 public:
  void hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = true;
  }
  void release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      held_ = false;
    }
    changed_.notify_all();
  }
  void pass(const std::string& sql) {
    std::unique_lock<std::mutex> lock(mutex_);
    statements_.push_back(sql);
    changed_.wait(lock, [this] { return !held_; });
  }
  std::vector<std::string> statements() {
    std::lock_guard<std::mutex> lock(mutex_);
    return statements_;
  }
  void forget() {
    std::lock_guard<std::mutex> lock(mutex_);
    statements_.clear();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  std::vector<std::string> statements_;
};

class RecordsScreenTest : public ::testing::Test {
 protected:
  TempFolder folder;
  ui::testing::WidgetTester tester;
  std::shared_ptr<StatementGate> gate = std::make_shared<StatementGate>();
  std::shared_ptr<dialogs::ScriptedFileDialogs> fileDialogs = std::make_shared<dialogs::ScriptedFileDialogs>();
  std::shared_ptr<sqlite::DatabaseFactory> factory;
  std::vector<std::string> unhandled;

  void SetUp() override;
  void TearDown() override;

  // A database file in the temporary folder, made by running `statements`.
  std::string makeDatabase(const std::string& name, const std::vector<std::string>& statements);
  // A file of exactly these bytes.
  std::string makeFile(const std::string& name, const std::string& bytes);
  // The rows of a query, each as the text forms of its columns joined by "|".
  std::vector<std::string> query(const std::string& path, const std::string& sql);

  // Presses the first bar button with the dialog answering `answer`, and
  // draws the frame after it.
  void chooseFile(dialogs::PathAnswer answer);
  // Waits (in real time) until the list no longer shows its progress indicator.
  void waitForList();

  MyAppState& state() { return tester.state<MyAppState>(find::byType<MyApp>()); }
  // The text field bound to `controller`.
  Finder fieldOf(const ui::TextEditingController& controller);
  bool enabled(const ui::TextEditingController& controller) {
    return tester.widget<ui::TextField>(fieldOf(controller)).options().enabled;
  }
  // The texts of the list's entries, top to bottom, as painted.
  std::vector<std::string> entryTitles();
  // Whether the last frame shows this text, drawn by a Text or by a control.
  bool paints(const std::string& text) {
    for (auto& t : tester.paintedTexts())
      if (t.text == text) return true;
    return false;
  }
  bool showsProgress() { return tester.count(find::byType<ui::CircularProgressIndicator>()) == 1; }

 private:
  std::shared_ptr<dialogs::FileDialogs> previousDialogs_;
  async::UnhandledErrorHandler previousHandler_;
};

}  // namespace app::testing
