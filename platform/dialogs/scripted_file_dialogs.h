#pragma once
// File dialogs that answer from a script, for tests of screens that open them.
//
// Each call takes the next scripted answer of its kind, in order, and records
// the options it got. Answers of the open-file dialog arrive as a posted task
// of the loop, as the system dialog's do from its own thread; answers of the
// folder dialog are complete at once, as the system one holds the loop until
// it closes. A call with no answer left fails with "no scripted answer".
// hold...() scripts an answer that the test gives later through the returned
// Completer, to look at the screen while a dialog is "open".
//
// Threads: the loop thread only.

#include <deque>
#include <exception>
#include <variant>
#include <vector>

#include "platform/dialogs/file_dialog.h"

namespace dialogs {

class ScriptedFileDialogs final : public FileDialogs {
 public:
  void answerOpenFile(PathAnswer answer);
  void failOpenFile(std::exception_ptr error);
  async::Completer<PathAnswer> holdOpenFile();

  void answerPickFolder(PathAnswer answer);
  void failPickFolder(std::exception_ptr error);

  const std::vector<OpenFileOptions>& openFileCalls() const { return openFileCalls_; }
  int pickFolderCalls() const { return pickFolderCalls_; }
  size_t unusedAnswers() const { return openFileScript_.size() + pickFolderScript_.size(); }

  async::Future<PathAnswer> openFile(const OpenFileOptions& options) override;
  async::Future<PathAnswer> pickFolder() override;

 private:
  using Step = std::variant<PathAnswer, std::exception_ptr, async::Completer<PathAnswer>>;
  std::deque<Step> openFileScript_;
  std::deque<Step> pickFolderScript_;
  std::vector<OpenFileOptions> openFileCalls_;
  int pickFolderCalls_ = 0;
};

}  // namespace dialogs
