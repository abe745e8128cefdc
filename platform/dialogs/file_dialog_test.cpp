/*
 * Tests dialog routing through a ScriptedFileDialogs installed for each test. Open-file answers
 * arrive only when the loop runs its ready tasks, folder answers arrive at once, and a call with
 * no scripted answer left fails.
 */
#include "platform/dialogs/file_dialog.h"

#include <gtest/gtest.h>

#include "platform/dialogs/scripted_file_dialogs.h"

namespace {

using dialogs::PathAnswer;

class ScriptedDialogs : public ::testing::Test {
 protected:
  // The implementation installed before is kept so that TearDown can put it back for later tests.
  void SetUp() override { previous_ = dialogs::setFileDialogs(script_); }
  void TearDown() override { dialogs::setFileDialogs(previous_); }

  // The loop whose ready tasks deliver the posted open-file answers.
  async::EventLoop loop_;
  std::shared_ptr<dialogs::ScriptedFileDialogs> script_ = std::make_shared<dialogs::ScriptedFileDialogs>();
  std::shared_ptr<dialogs::FileDialogs> previous_;
};

TEST_F(ScriptedDialogs, AnswerTheOpenFileDialogLaterOnTheLoopInOrder) {
  // Answers are used in the order they were scripted: the first call gets the path and the second
  // gets a cancel.
  script_->answerOpenFile(std::string("C:\\data\\users.db"));
  script_->answerOpenFile(std::nullopt);
  auto first = dialogs::openFileDialog();
  auto second = dialogs::openFileDialog({dialogs::FileFilter{"Files (*.csv)", "*.csv"}});
  EXPECT_FALSE(first.isDone());  // the answer comes as a task of the loop
  loop_.runReadyTasks();
  ASSERT_TRUE(first.hasValue());
  EXPECT_EQ(first.value(), PathAnswer("C:\\data\\users.db"));
  ASSERT_TRUE(second.hasValue());
  EXPECT_EQ(second.value(), std::nullopt);

  ASSERT_EQ(script_->openFileCalls().size(), 2u);
  // The first call passed no filter, and effectiveFilter turns that into the default.
  EXPECT_FALSE(script_->openFileCalls()[0].filter.has_value());
  EXPECT_EQ(dialogs::effectiveFilter(script_->openFileCalls()[0]).label, "All Files (*.*)");
  EXPECT_EQ(dialogs::effectiveFilter(script_->openFileCalls()[0]).pattern, "*.*");
  EXPECT_EQ(script_->openFileCalls()[1].filter->label, "Files (*.csv)");
  EXPECT_EQ(script_->openFileCalls()[1].filter->pattern, "*.csv");
}

TEST_F(ScriptedDialogs, HoldAnOpenFileDialogUntilTheTestAnswers) {
  // A held step answers only when the test completes the Completer.
  auto held = script_->holdOpenFile();
  auto pending = dialogs::openFileDialog();
  loop_.runReadyTasks();
  // Running the loop's tasks does not complete a held call.
  EXPECT_FALSE(pending.isDone());
  held.complete(PathAnswer("/tmp/x.db"));
  // value() is read without running the loop again, because completing the held Completer
  // completes the future directly.
  EXPECT_EQ(pending.value(), PathAnswer("/tmp/x.db"));
}

TEST_F(ScriptedDialogs, AnswerTheFolderDialogAtOnce) {
  script_->answerPickFolder(std::string("/exports"));
  script_->answerPickFolder(std::nullopt);
  // The third folder call is scripted to fail with error code 5.
  script_->failPickFolder(std::make_exception_ptr(dialogs::DialogError("boom", 5)));
  EXPECT_EQ(dialogs::pickFolderDialog().value(), PathAnswer("/exports"));
  EXPECT_EQ(dialogs::pickFolderDialog().value(), std::nullopt);
  auto failed = dialogs::pickFolderDialog();
  ASSERT_TRUE(failed.hasError());
  try {
    // The error is rethrown to check that its type and code come through.
    std::rethrow_exception(failed.error());
  } catch (const dialogs::DialogError& e) {
    EXPECT_EQ(e.code(), 5);
  }
  // Every call is counted, including the one that failed.
  EXPECT_EQ(script_->pickFolderCalls(), 3);
}

TEST_F(ScriptedDialogs, FailACallWithoutAnAnswerLeft) {
  auto open = dialogs::openFileDialog();
  auto folder = dialogs::pickFolderDialog();
  ASSERT_TRUE(open.hasError());
  ASSERT_TRUE(folder.hasError());
  // value() of a failed future throws its error.
  EXPECT_THROW(open.value(), std::runtime_error);
  EXPECT_THROW(folder.value(), std::runtime_error);
}

}  // namespace
