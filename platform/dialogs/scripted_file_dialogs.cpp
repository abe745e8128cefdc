#include "platform/dialogs/scripted_file_dialogs.h"

#include <stdexcept>

namespace dialogs {

void ScriptedFileDialogs::answerOpenFile(PathAnswer answer) { openFileScript_.emplace_back(std::move(answer)); }

void ScriptedFileDialogs::failOpenFile(std::exception_ptr error) { openFileScript_.emplace_back(std::move(error)); }

// One copy of the Completer stays in the script and the other goes to the test; the test
// completing its copy completes the future that openFile returned.
async::Completer<PathAnswer> ScriptedFileDialogs::holdOpenFile() {
  async::Completer<PathAnswer> completer;
  openFileScript_.emplace_back(completer);
  return completer;
}

void ScriptedFileDialogs::answerPickFolder(PathAnswer answer) { pickFolderScript_.emplace_back(std::move(answer)); }

void ScriptedFileDialogs::failPickFolder(std::exception_ptr error) { pickFolderScript_.emplace_back(std::move(error)); }

async::Future<PathAnswer> ScriptedFileDialogs::openFile(const OpenFileOptions& options) {
  // The options are recorded before the empty check, so a call that fails still appears in
  // openFileCalls.
  openFileCalls_.push_back(options);
  if (openFileScript_.empty())
    return async::Future<PathAnswer>::failedWith(std::runtime_error("no scripted answer for the open-file dialog"));
  // The step is moved out before it is popped, because pop_front destroys the front element.
  Step step = std::move(openFileScript_.front());
  openFileScript_.pop_front();
  // A held step hands back its future directly and posts no task; the test completes it later.
  if (auto* held = std::get_if<async::Completer<PathAnswer>>(&step)) return held->future();
  async::Completer<PathAnswer> completer;
  // The answer or error is delivered only when the loop runs this task, never within the call.
  completer.loop().post([completer, step = std::move(step)] {
    if (auto* answer = std::get_if<PathAnswer>(&step))
      completer.complete(*answer);
    else
      completer.completeError(std::get<std::exception_ptr>(step));
  });
  return completer.future();
}

async::Future<PathAnswer> ScriptedFileDialogs::pickFolder() {
  // The call is counted before the empty check, so a failing call is counted too.
  ++pickFolderCalls_;
  if (pickFolderScript_.empty())
    return async::Future<PathAnswer>::failedWith(std::runtime_error("no scripted answer for the folder dialog"));
  Step step = std::move(pickFolderScript_.front());
  pickFolderScript_.pop_front();
  if (auto* answer = std::get_if<PathAnswer>(&step)) return async::Future<PathAnswer>::ready(*answer);
  // There is no hold method for the folder dialog, so a step that is not an answer can only be an
  // error.
  return async::Future<PathAnswer>::failed(std::get<std::exception_ptr>(step));
}

}  // namespace dialogs
