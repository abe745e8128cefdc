/*
 * Implements the records-screen fixture. SetUp routes each statement of one shared factory through
 * the gate, makes that factory the default, swaps in the scripted dialogs and pumps the app.
 * TearDown undoes this, restoring the error handler last. The helpers open their own connection on
 * the same factory, so their SQL passes the gate too. They block the test in tester.runAsync until
 * the future is done, and report a failed future as a test failure.
 */
#include "records/screen_test_support.h"

#include <fstream>

#include "platform/sqlite/utf8_path.h"
#include "platform/ui/app.h"
#include "platform/ui/material/list_tile.h"
#include "platform/ui/text.h"
#include "records/value_text.h"

namespace app::testing {

namespace {

async::Future<void> runStatements(std::shared_ptr<sqlite::DatabaseFactory> factory, std::string path,
                                  std::vector<std::string> statements) {
  sqlite::Database db = co_await factory->openDatabase(path);
  for (const auto& sql : statements) co_await db.execute(sql);
  co_await db.close();
}

async::Future<std::vector<sqlite::Record>> runQuery(std::shared_ptr<sqlite::DatabaseFactory> factory,
                                                    std::string path, std::string sql) {
  sqlite::Database db = co_await factory->openDatabase(path);
  std::vector<sqlite::Record> rows = co_await db.rawQuery(sql);
  co_await db.close();
  co_return rows;
}

// ASSERT_TRUE returns from this void helper when the wait gives up. A future that ended in error
// is reported through ADD_FAILURE, so the caller goes on and must check for a value itself.
template <class T>
void wait(ui::testing::WidgetTester& tester, const async::Future<T>& future) {
  ASSERT_TRUE(tester.runAsync([&] { return future.isDone(); })) << "the database never answered";
  if (future.hasError()) {
    ADD_FAILURE() << async::describeError(future.error());
    future.ignore();
  }
}

}  // namespace

void RecordsScreenTest::SetUp() {
  // Errors no one handled are collected as text in unhandled, which tests expect to be empty.
  previousHandler_ =
      async::setUnhandledErrorHandler([this](const std::exception_ptr& e) { unhandled.push_back(async::describeError(e)); });
  sqlite::DatabaseFactory::Options options;
  options.defaultFolder = folder.path / "default";
  // The lambda holds its own copy of the gate pointer, so the gate lives as long as the observer
  // does.
  options.statementObserver = [gate = gate](const std::string& sql) { gate->pass(sql); };
  factory = std::make_shared<sqlite::DatabaseFactory>(options);
  sqlite::setDefaultDatabaseFactory(factory);
  previousDialogs_ = dialogs::setFileDialogs(fileDialogs);
  // As the app's entry starts it: a shell without theme or title around the screen.
  tester.pumpWidget(ui::MaterialApp({.home = MyApp()}));
}

void RecordsScreenTest::TearDown() {
  // Released first, so a worker held in pass can finish before the factory goes.
  gate->release();
  dialogs::setFileDialogs(previousDialogs_);
  sqlite::setDefaultDatabaseFactory(nullptr);
  factory.reset();  // runs what was issued; its answers stay queued on the loop
  tester.loop().runReadyTasks();
  // Restored last, so errors from the answers just run still reach unhandled.
  async::setUnhandledErrorHandler(previousHandler_);
}

std::string RecordsScreenTest::makeDatabase(const std::string& name, const std::vector<std::string>& statements) {
  std::string path = sqlite::utf8FromPath(folder.path / name);
  wait(tester, runStatements(factory, path, statements));
  // The setup's own statements passed the gate; clearing them leaves a test only the screen's SQL.
  gate->forget();
  return path;
}

std::string RecordsScreenTest::makeFile(const std::string& name, const std::string& bytes) {
  fs::path path = folder.path / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return sqlite::utf8FromPath(path);
}

std::vector<std::string> RecordsScreenTest::query(const std::string& path, const std::string& sql) {
  auto rows = runQuery(factory, path, sql);
  wait(tester, rows);
  std::vector<std::string> out;
  if (!rows.hasValue()) return out;
  for (const auto& row : rows.value()) {
    std::string line;
    bool first = true;
    for (const auto& [column, value] : row) {
      line += (first ? "" : "|") + textOf(value);
      first = false;
    }
    out.push_back(line);
  }
  return out;
}

void RecordsScreenTest::chooseFile(dialogs::PathAnswer answer) {
  fileDialogs->answerOpenFile(std::move(answer));
  const bool noFile = state().dbPath.empty();
  // The first bar button reads "Select file" until a path is chosen and "DB selected" after that.
  tester.tap(find::text(noFile ? "Select file" : "DB selected"));
  tester.pump();
}

void RecordsScreenTest::waitForList() {
  ASSERT_TRUE(tester.runAsync([&] { return !showsProgress(); })) << "the list's read never ended";
}

Finder RecordsScreenTest::fieldOf(const ui::TextEditingController& controller) {
  const ui::TextEditingController* wanted = &controller;
  return find::byWidgetPredicate(
      [wanted](const ui::Widget& w) {
        auto* field = dynamic_cast<const ui::TextField*>(&w);
        // Matched by the controller's address, so only the field bound to that very controller is
        // found.
        return field && field->options().controller == wanted;
      },
      "the text field of a controller");
}

std::vector<std::string> RecordsScreenTest::entryTitles() {
  std::vector<std::string> titles;
  for (ui::Element* e : tester.findAll(find::byType<ui::ListTile>())) {
    auto& tile = static_cast<const ui::ListTile&>(e->widget());
    auto* title = tile.options().title.as<ui::Text>();
    // A title that is not a Text is listed as "?".
    titles.push_back(title ? title->data() : "?");
  }
  return titles;
}

}  // namespace app::testing
