// No system file dialog exists here: every call fails clearly, so that a
// program that forgot to install one says so instead of hanging.
#include <stdexcept>

#include "platform/dialogs/file_dialog.h"

namespace dialogs {

namespace {
class NoFileDialogs final : public FileDialogs {
 public:
  async::Future<PathAnswer> openFile(const OpenFileOptions&) override { return fail(); }
  async::Future<PathAnswer> pickFolder() override { return fail(); }

 private:
  static async::Future<PathAnswer> fail() {
    return async::Future<PathAnswer>::failedWith(std::runtime_error("no file dialog on this platform"));
  }
};
}  // namespace

std::shared_ptr<FileDialogs> systemFileDialogs() { return std::make_shared<NoFileDialogs>(); }

}  // namespace dialogs
