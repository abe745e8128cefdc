// The Win32 dialogs: the common open-file dialog on a worker thread per call,
// and IFileOpenDialog in folder mode on the calling thread.
#include <windows.h>

#include <commdlg.h>
#include <objbase.h>
#include <shobjidl.h>
#include <wrl/client.h>

#include <cstdio>
#include <thread>
#include <vector>

#include "platform/dialogs/file_dialog.h"

using Microsoft::WRL::ComPtr;

namespace dialogs {

namespace {

constexpr DWORD kOpenFileFlags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
static_assert(kOpenFileFlags == 0x8100C);
constexpr FILEOPENDIALOGOPTIONS kFolderOptions = FOS_NOCHANGEDIR | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM;
static_assert(kFolderOptions == 0x68);

std::wstring widen(const std::string& text) {
  if (text.empty()) return std::wstring();
  int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string narrow(const wchar_t* wide) {
  int length = static_cast<int>(wcslen(wide));
  if (length == 0) return std::string();
  int size = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, length, text.data(), size, nullptr, nullptr);
  return text;
}

std::string hex(long code) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(code));
  return text;
}

// Balances a successful CoInitializeEx on this thread; a thread already in
// another apartment keeps it (RPC_E_CHANGED_MODE) and is not uninitialised.
class ComApartment {
 public:
  ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  HRESULT result_;
};

// While it lives, the calling thread's enabled top-level windows are
// disabled, as the owner of a modal dialog is (MessageBox's task-modal way):
// a dialog shown without an owner then still holds the screen, and the main
// window takes no clicks, keys or close until it is gone. Undone in reverse,
// and the window that was active gets the activation back.
class ThreadWindowsDisabled {
 public:
  ThreadWindowsDisabled() : active_(GetActiveWindow()) {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM self) -> BOOL {
          if (IsWindowVisible(window) && IsWindowEnabled(window)) {
            EnableWindow(window, FALSE);
            reinterpret_cast<ThreadWindowsDisabled*>(self)->disabled_.push_back(window);
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(this));
  }
  ~ThreadWindowsDisabled() {
    for (auto it = disabled_.rbegin(); it != disabled_.rend(); ++it)
      if (IsWindow(*it)) EnableWindow(*it, TRUE);
    if (active_ && IsWindow(active_)) SetActiveWindow(active_);
  }
  ThreadWindowsDisabled(const ThreadWindowsDisabled&) = delete;
  ThreadWindowsDisabled& operator=(const ThreadWindowsDisabled&) = delete;

 private:
  HWND active_;
  std::vector<HWND> disabled_;
};

struct OpenFileOutcome {
  PathAnswer path;
  DWORD error = 0;  // CommDlgExtendedError() of a failed dialog
};

// Runs on the dialog's own thread.
OpenFileOutcome runOpenFileDialog(const FileFilter& filter) {
  ComApartment apartment;
  // "label\0pattern\0\0": the list of filter pairs ends with an empty string.
  std::wstring filterList = widen(filter.label);
  filterList.push_back(L'\0');
  filterList += widen(filter.pattern);
  filterList.push_back(L'\0');
  filterList.push_back(L'\0');

  std::vector<wchar_t> file(32768, L'\0');  // the longest path Windows knows
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = nullptr;
  ofn.lpstrFilter = filterList.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrTitle = nullptr;
  ofn.lpstrInitialDir = nullptr;
  ofn.Flags = kOpenFileFlags;

  OpenFileOutcome outcome;
  if (GetOpenFileNameW(&ofn)) {
    if (file[0] != L'\0') outcome.path = narrow(file.data());
  } else {
    outcome.error = CommDlgExtendedError();  // zero: the user cancelled
  }
  return outcome;
}

class Win32FileDialogs final : public FileDialogs {
 public:
  async::Future<PathAnswer> openFile(const OpenFileOptions& options) override {
    async::Completer<PathAnswer> completer;
    async::EventLoop* loop = &completer.loop();
    FileFilter filter = effectiveFilter(options);
    // A thread per dialog: several may be open at once, and each answers
    // when it closes. The thread only touches the loop through post().
    std::thread([loop, completer, filter] {
      OpenFileOutcome outcome = runOpenFileDialog(filter);
      loop->post([completer, outcome] {
        if (outcome.error != 0)
          completer.completeError(std::make_exception_ptr(
              DialogError("Open-file dialog failed with error " + hex(static_cast<long>(outcome.error)),
                          static_cast<long>(outcome.error))));
        else
          completer.complete(outcome.path);
      });
    }).detach();
    return completer.future();
  }

  async::Future<PathAnswer> pickFolder() override {
    try {
      return async::Future<PathAnswer>::ready(runFolderDialog());
    } catch (...) {
      return async::Future<PathAnswer>::failed(std::current_exception());
    }
  }

 private:
  [[noreturn]] static void fail(const char* step, HRESULT hr) {
    throw DialogError(std::string("Folder dialog failed (") + step + "): HRESULT " + hex(hr), hr);
  }

  static PathAnswer runFolderDialog() {
    ComApartment apartment;
    ComPtr<IFileOpenDialog> dialog;
    HRESULT hr = CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog));
    if (FAILED(hr)) fail("create", hr);
    FILEOPENDIALOGOPTIONS options = 0;
    if (FAILED(hr = dialog->GetOptions(&options))) fail("get options", hr);
    if (FAILED(hr = dialog->SetOptions(options | kFolderOptions)))
      fail("set options", hr);
    {
      ThreadWindowsDisabled holdsTheScreen;
      hr = dialog->Show(nullptr);
    }
    if (hr == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::nullopt;
    if (FAILED(hr)) fail("show", hr);
    ComPtr<IShellItem> item;
    if (FAILED(hr = dialog->GetResult(&item))) fail("result", hr);
    PWSTR path = nullptr;
    if (FAILED(hr = item->GetDisplayName(SIGDN_FILESYSPATH, &path))) fail("path", hr);
    std::string text = narrow(path);
    CoTaskMemFree(path);
    return text;
  }
};

}  // namespace

std::shared_ptr<FileDialogs> systemFileDialogs() { return std::make_shared<Win32FileDialogs>(); }

}  // namespace dialogs
