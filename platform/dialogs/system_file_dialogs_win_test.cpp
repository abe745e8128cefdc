// The real Win32 dialogs, opened by the code under test and answered from a
// second thread the way a user would: type a path, press OK or Cancel.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/dialogs/dialog_windows_test_support.h"
#include "platform/dialogs/file_dialog.h"

namespace {

namespace fs = std::filesystem;
using dialogs::PathAnswer;

// GetDlgItem looks up these child-control IDs; the file-name box is tried as kFileNameCombo first
// and falls back to kFileNameEdit when the dialog has no such child.
constexpr int kFileNameCombo = 0x47C;  // cmb13, the file-name box of explorer dialogs
constexpr int kFileNameEdit = 0x480;   // edt1, in older templates
constexpr int kFileTypeCombo = 0x470;  // cmb1

// A null result means no dialog of this process turned up, and answerNextDialog then returns
// without answering.
HWND waitForDialog() { return dialogs::test::waitForDialogOf(GetCurrentProcessId()); }

// Polls at most 200 times, 50 ms apart, so it gives up after about 10 seconds and returns either
// way; the caller does not learn whether the window really closed.
void waitUntilGone(HWND dialog) {
  for (int i = 0; i < 200 && IsWindow(dialog); ++i) Sleep(50);
}

// What the answering thread saw of the dialog.
struct Seen {
  // The answering thread writes these fields and the test reads them after join(), which orders
  // the two threads' accesses. found stays false when no dialog appeared.
  bool found = false;
  bool ownerless = false;
  std::wstring fileType;
  std::wstring title;
};

// Answers the next dialog: types `path` (if any) and presses OK, or Cancel.
// `beforeAnswer` runs once the dialog is up, on the answering thread.
std::thread answerNextDialog(Seen& seen, std::optional<std::wstring> path, std::function<void()> beforeAnswer = {}) {
  // `seen` is captured by reference, so the caller must keep it alive until join(); `path` and
  // `beforeAnswer` are copied into the thread.
  return std::thread([&seen, path, beforeAnswer] {
    HWND dialog = waitForDialog();
    if (!dialog) return;
    seen.found = true;
    // A null GW_OWNER means the code under test opened the dialog without an owner window.
    seen.ownerless = GetWindow(dialog, GW_OWNER) == nullptr;
    wchar_t text[256] = {};
    GetWindowTextW(dialog, text, 256);
    seen.title = text;
    if (HWND types = GetDlgItem(dialog, kFileTypeCombo)) {
      wchar_t entry[256] = {};
      // Only entry 0 of the file-type list is read, which is the first filter. The length check
      // keeps the text and its terminator within the 256-character buffer; a longer entry leaves
      // `entry` empty.
      if (SendMessageW(types, CB_GETLBTEXTLEN, 0, 0) < 255) SendMessageW(types, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(entry));
      seen.fileType = entry;
    }
    // This runs while the dialog is still open and before any answer is given, so whatever it
    // checks sees the dialog's modal state.
    if (beforeAnswer) beforeAnswer();
    if (path) {
      HWND name = GetDlgItem(dialog, kFileNameCombo);
      if (!name) name = GetDlgItem(dialog, kFileNameEdit);
      // WM_SETTEXT is sent synchronously, so the path is in the box before OK is posted. The click
      // is posted rather than sent, so this thread does not wait inside the dialog's own handling.
      SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path->c_str()));
      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    } else {
      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    }
    // The thread ends only after the dialog is gone, so join() in the test also waits for it to
    // close.
    waitUntilGone(dialog);
  });
}

std::wstring currentDirectory() {
  wchar_t buffer[MAX_PATH] = {};
  // The tests compare this value before and after a dialog to show that the dialog left the
  // process's current directory unchanged.
  GetCurrentDirectoryW(MAX_PATH, buffer);
  return buffer;
}

// Answers come back as UTF-8 std::string. Building the path from a u8string decodes them as UTF-8
// rather than the narrow code page, so a name such as the "ë" in file_ compares correctly.
fs::path fromUtf8(const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); }

class Win32Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    // The random suffix keeps concurrent runs from sharing a directory.
    dir_ = fs::temp_directory_path() / ("dialogs-test-" + std::to_string(random()));
    fs::create_directories(dir_ / "elsewhere");
    // The non-ASCII letter and the space check that a chosen path survives the round trip through
    // UTF-8.
    file_ = dir_ / "elsewhere" / L"Zo\u00EB users.db";
    std::ofstream(file_) << "x";
  }
  void TearDown() override {
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  async::EventLoop loop_;
  std::shared_ptr<dialogs::FileDialogs> system_ = dialogs::systemFileDialogs();
  fs::path dir_;
  fs::path file_;
};

TEST_F(Win32Dialogs, OpenFileReturnsTheTypedPathWhileTheLoopKeepsRunning) {
  Seen seen;
  std::atomic<bool> loopRan{false};
  // The current directory is set to dir_ while the file lies in dir_/elsewhere, so a dialog that
  // moved the current directory to the chosen folder would show up at the check below.
  SetCurrentDirectoryW(dir_.c_str());
  std::wstring before = currentDirectory();

  std::thread user = answerNextDialog(seen, file_.wstring(), [&] {
    // The dialog is open: the loop must still run posted work.
    loop_.post([&] { loopRan = true; });
    // The answer is held back for up to 10 seconds until the posted task has run, which proves the
    // loop keeps running while the dialog is open.
    for (int i = 0; i < 200 && !loopRan; ++i) Sleep(50);
  });
  auto answer = system_->openFile({dialogs::FileFilter{"Files (*.csv)", "*.csv"}});
  // openFile returns before the dialog closes; the answer only completes while runUntil drives the
  // loop.
  EXPECT_FALSE(answer.isDone());
  ASSERT_TRUE(loop_.runUntil([&] { return answer.isDone(); }, std::chrono::seconds(60)));
  user.join();

  ASSERT_TRUE(seen.found) << "no dialog appeared";
  EXPECT_TRUE(loopRan);
  EXPECT_TRUE(seen.ownerless);
  EXPECT_EQ(seen.fileType, L"Files (*.csv)");
  ASSERT_TRUE(answer.hasValue());
  ASSERT_TRUE(answer.value().has_value());
  std::string path = *answer.value();
  EXPECT_TRUE(fromUtf8(path).is_absolute()) << path;
  EXPECT_TRUE(fs::equivalent(fromUtf8(path), file_)) << path;
  EXPECT_EQ(currentDirectory(), before);  // OFN_NOCHANGEDIR
  // Moves the current directory out of dir_ so TearDown can delete it; Windows will not remove a
  // directory that is a process's current directory.
  SetCurrentDirectoryW(fs::temp_directory_path().c_str());
}

TEST_F(Win32Dialogs, OpenFileShowsAllFilesByDefaultAndACancelGivesNothing) {
  Seen seen;
  std::thread user = answerNextDialog(seen, std::nullopt);
  auto answer = system_->openFile({});
  ASSERT_TRUE(loop_.runUntil([&] { return answer.isDone(); }, std::chrono::seconds(60)));
  user.join();
  ASSERT_TRUE(seen.found) << "no dialog appeared";
  EXPECT_EQ(seen.fileType, L"All Files (*.*)");
  ASSERT_TRUE(answer.hasValue());
  // A cancel is a successful answer holding nullopt, not an error.
  EXPECT_EQ(answer.value(), std::nullopt);
}

TEST_F(Win32Dialogs, SeveralOpenFileDialogsCanBeOpenAtOnceAndEachAnswersForItself) {
  std::atomic<bool> bothOpen{false};
  std::thread user([&] {
    std::vector<HWND> open;
    // Polls up to 600 times, 50 ms apart (about 30 seconds), until both dialogs are visible.
    for (int i = 0; i < 600 && open.size() < 2; ++i, Sleep(50)) open = dialogs::test::visibleDialogsOf(GetCurrentProcessId());
    if (open.size() < 2) return;
    bothOpen = true;
    // The first one found gets a file, the other is cancelled.
    HWND name = GetDlgItem(open[0], kFileNameCombo);
    if (!name) name = GetDlgItem(open[0], kFileNameEdit);
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file_.wstring().c_str()));
    // Which dialog is found first is unrelated to which openFile call opened it, so the checks
    // below pick the chosen answer by whichever one holds a value.
    PostMessageW(open[0], WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(open[0], IDOK)));
    // The first dialog must be closed before the second is cancelled, so the two answers cannot be
    // mixed up.
    waitUntilGone(open[0]);
    PostMessageW(open[1], WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(open[1], IDCANCEL)));
    waitUntilGone(open[1]);
  });
  auto first = system_->openFile({});
  auto second = system_->openFile({});
  ASSERT_TRUE(loop_.runUntil([&] { return first.isDone() && second.isDone(); }, std::chrono::seconds(60)));
  user.join();
  ASSERT_TRUE(bothOpen);
  ASSERT_TRUE(first.hasValue() && second.hasValue());
  const PathAnswer& chosen = first.value() ? first.value() : second.value();
  const PathAnswer& cancelled = first.value() ? second.value() : first.value();
  ASSERT_TRUE(chosen.has_value());
  EXPECT_TRUE(fs::equivalent(fromUtf8(*chosen), file_)) << *chosen;
  EXPECT_EQ(cancelled, std::nullopt);
}

TEST_F(Win32Dialogs, FolderDialogCancelledGivesNothing) {
  Seen seen;
  std::thread user = answerNextDialog(seen, std::nullopt);
  // Because the call blocks, the answer is already complete when it returns and no runUntil is
  // needed.
  auto answer = system_->pickFolder();  // holds this thread until the dialog closes
  user.join();
  ASSERT_TRUE(seen.found) << "no dialog appeared";
  EXPECT_TRUE(seen.ownerless);
  ASSERT_TRUE(answer.isDone());
  ASSERT_TRUE(answer.hasValue()) << (answer.hasError() ? async::describeError(answer.error()) : "");
  EXPECT_EQ(answer.value(), std::nullopt);
}

TEST_F(Win32Dialogs, FolderDialogDisablesTheThreadsWindowsUntilItCloses) {
  HWND main = CreateWindowExW(0, L"STATIC", L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(main, nullptr);
  Seen seen;
  std::atomic<int> enabledWhileOpen{-1};
  // -1 means beforeAnswer never ran, 0 that `main` was disabled while the dialog was open, and 1
  // that it was enabled.
  std::thread user = answerNextDialog(seen, std::nullopt, [&] { enabledWhileOpen = IsWindowEnabled(main) ? 1 : 0; });
  auto answer = system_->pickFolder();
  user.join();
  ASSERT_TRUE(seen.found) << "no dialog appeared";
  EXPECT_TRUE(seen.ownerless);
  EXPECT_EQ(enabledWhileOpen, 0) << "the main window took input while the dialog was open";
  // After the dialog closes, `main` must be enabled again.
  EXPECT_TRUE(IsWindowEnabled(main));
  EXPECT_TRUE(answer.hasValue());
  DestroyWindow(main);
}

TEST_F(Win32Dialogs, FolderDialogReturnsTheChosenFolder) {
  Seen seen;
  fs::path folder = dir_ / "elsewhere";
  SetCurrentDirectoryW(dir_.c_str());
  std::wstring before = currentDirectory();
  // The folder path is typed into the dialog's file-name box, just as a file path is.
  std::thread user = answerNextDialog(seen, folder.wstring());
  auto answer = system_->pickFolder();
  user.join();
  // This is checked before the current directory is moved back to the temp directory.
  EXPECT_EQ(currentDirectory(), before);  // FOS_NOCHANGEDIR
  SetCurrentDirectoryW(fs::temp_directory_path().c_str());
  ASSERT_TRUE(seen.found) << "no dialog appeared";
  ASSERT_TRUE(answer.hasValue()) << (answer.hasError() ? async::describeError(answer.error()) : "");
  ASSERT_TRUE(answer.value().has_value());
  std::string path = *answer.value();
  EXPECT_TRUE(fs::equivalent(fromUtf8(path), folder)) << path;
}

}  // namespace
