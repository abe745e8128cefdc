/*
 * Sets up and tears down what the engine's Windows tests need around a running engine.
 * DataDirectory builds a fresh, uniquely named copy of the generated ICU data, the asset manifest
 * and the test app library below the program folder, and project() hands those paths back relative
 * to that folder. pumpPending and pumpUntil drive this thread's message queue. appLog, clearAppLog
 * and logHas reach the test app's exports only in a copy already loaded into the process, so
 * before the engine loads it they see "<test app not loaded>". copyPixels and readPixels read
 * screen content back as 0x00RRGGBB values, and StderrCapture redirects descriptor 2 to a
 * temporary file until finish() restores it.
 */
#include "platform/engine/engine_test_support.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/engine/dib_win.h"

namespace engine::test {

namespace fs = std::filesystem;

// The folder of the running executable: GetModuleFileNameW with a null module names the process's
// own image, the returned length trims the buffer, and parent_path drops the file name.
fs::path programFolder() {
  wchar_t buffer[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  return fs::path(std::wstring(buffer, length)).parent_path();
}

// Picks a name from the process id and a counter, e.g. 1234-0, then 1234-1 if that already exists,
// and fills it with copies of the generated files under the names the engine is given.
DataDirectory::DataDirectory() {
  // Shared by every DataDirectory in the process; being atomic, directories made from several
  // threads still get distinct suffixes.
  static std::atomic<int> counter{0};
  // A process id is unique only among the processes of one Wine server, and
  // tests run under several servers at once (DESKTOP cases have their own),
  // all below the one program folder: a name is taken by creating it, and
  // one that exists (another process's, or left by an earlier run) is
  // passed over.
  const fs::path parent = programFolder() / "engine-test-data";
  // create_directories does not fail when the parent already exists, so every test can call it.
  fs::create_directories(parent);
  // create_directory returns false without throwing when the name already exists, which sends the
  // loop on to the next counter value.
  do {
    path_ = parent / (std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++));
  } while (!fs::create_directory(path_));
  fs::create_directory(path_ / kAssetDirectoryName);
  const fs::path generated = programFolder() / "data";
  // copy_file throws when a source is absent, so a missing generated file fails the test here, at
  // construction, rather than later as a refused engine start.
  fs::copy_file(generated / kIcuDataFileName, path_ / kIcuDataFileName);
  fs::copy_file(generated / kAssetDirectoryName / "manifest.txt", path_ / kAssetDirectoryName / "manifest.txt");
  // The test app is copied from engine_test_app.dll but stored under kAppLibraryFileName, the name
  // the project description points at.
  fs::copy_file(programFolder() / "engine_test_app.dll", path_ / kAppLibraryFileName);
}

// The error_code overload reports failure through ignored instead of throwing from the destructor;
// anything that cannot be deleted is left in place.
DataDirectory::~DataDirectory() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

// Paths are made relative to the program folder, e.g. engine-test-data\1234-0 joined with the
// asset directory name; the arguments are moved into entryArguments unchanged.
ProjectDescription DataDirectory::project(std::vector<std::string> arguments) const {
  const fs::path relative = fs::relative(path_, programFolder());
  ProjectDescription project;
  project.assetsPath = (relative / kAssetDirectoryName).wstring();
  project.icuDataPath = (relative / kIcuDataFileName).wstring();
  project.appLibraryPath = (relative / kAppLibraryFileName).wstring();
  project.entryArguments = std::move(arguments);
  return project;
}

// Removes and dispatches messages until the queue is empty, without blocking; TranslateMessage
// turns key messages into WM_CHAR before dispatch.
void pumpPending() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// done is checked first, so a condition that already holds returns true without pumping. Otherwise
// the call waits up to 10 ms or until input arrives, dispatches, and checks again. The deadline is
// tested only between waits, so the call can run past limit by about one wait plus dispatch.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    // Returns early as soon as any message is queued for this thread, so posted messages are
    // handled without sitting out the full 10 ms.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    pumpPending();
  }
  return true;
}

// The first call's result sizes the string and the second call fills it; while the app is not
// loaded the placeholder text is returned instead.
std::string appLog(const fs::path& appLibrary) {
  auto read = appFunction<size_t (*)(char*, size_t)>(appLibrary, "testAppLog");
  if (!read) return "<test app not loaded>";
  std::string text(read(nullptr, 0), '\0');
  read(text.data(), text.size());
  return text;
}

void clearAppLog(const fs::path& appLibrary) {
  if (auto clear = appFunction<void (*)()>(appLibrary, "testAppClearLog")) clear();
}

// Matches whole lines only. The leading newline lets the first line match, and the trailing one
// keeps "frame" from matching "frames", e.g. "tasks\nframe\n" contains "\nframe\n".
bool logHas(const fs::path& appLibrary, const std::string& line) {
  return ("\n" + appLog(appLibrary)).find("\n" + line + "\n") != std::string::npos;
}

// The class is registered once per process through the function-local static. AdjustWindowRect
// grows the outer size so that the client area, not the frame, is width by height, the size the
// view is then moved to.
HWND createHostWindow(int width, int height, HWND view) {
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"EngineTestHost";
    return RegisterClassW(&wc) != 0;
  }();
  (void)registered;
  RECT rect{0, 0, width, height};
  AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
  HWND host = CreateWindowExW(0, L"EngineTestHost", L"Engine test host", WS_OVERLAPPEDWINDOW, 20, 20,
                              rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  // Reparenting comes first so that the move below places the view relative to the host's client
  // area.
  SetParent(view, host);
  MoveWindow(view, 0, 0, width, height, TRUE);
  ShowWindow(host, SW_SHOWNORMAL);
  return host;
}

// When either size is not positive the result is an empty vector, e.g. width -5 gives zero
// elements. Otherwise the source is blitted into the DIB from createTopDownDib, selected into a
// memory DC, and its bits are read as width*height 32-bit values, row by row.
std::vector<uint32_t> copyPixels(HDC source, int left, int top, int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), 0);
  if (width <= 0 || height <= 0) return pixels;
  HDC memory = CreateCompatibleDC(source);
  void* bits = nullptr;
  HBITMAP bitmap = createTopDownDib(source, width, height, &bits);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, source, left, top, SRCCOPY);
  // Makes GDI finish the BitBlt before the bits are read through the raw pointer.
  GdiFlush();
  const auto* copied = static_cast<const uint32_t*>(bits);
  // Masking drops the top byte, so only the three colour bytes take part in comparisons.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = copied[i] & 0x00FFFFFF;
  // The previous bitmap is selected back before DeleteObject, since GDI does not delete a bitmap
  // still selected into a DC.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  return pixels;
}

// width and height are outputs, set from the client rectangle before reading, so a caller can
// index the result with them.
std::vector<uint32_t> readPixels(HWND window, int& width, int& height) {
  RECT client{};
  GetClientRect(window, &client);
  width = client.right - client.left;
  height = client.bottom - client.top;
  HDC windowDc = GetDC(window);
  std::vector<uint32_t> pixels = copyPixels(windowDc, 0, 0, width, height);
  ReleaseDC(window, windowDc);
  return pixels;
}

// Flushes stderr so earlier buffered output goes to the real destination, keeps a duplicate of
// descriptor 2 for restoring, and points 2 at a new file named by process id and tick count. The
// temporary descriptor is closed once 2 refers to the file.
StderrCapture::StderrCapture() {
  file_ = fs::temp_directory_path() /
          ("engine-stderr-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount()) + ".txt");
  std::fflush(stderr);
  saved_ = _dup(2);
  const int fd = _wopen(file_.wstring().c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0600);
  _dup2(fd, 2);
  _close(fd);
}

StderrCapture::~StderrCapture() { finish(); }

// The first call restores descriptor 2, reads and deletes the file and caches the text. Later
// calls, including the destructor's, return the cached text.
std::string StderrCapture::finish() {
  if (finished_) return text_;
  finished_ = true;
  // Flushing before restoring makes buffered output land in the file rather than in the original
  // stream.
  std::fflush(stderr);
  _dup2(saved_, 2);
  _close(saved_);
  std::ifstream in(file_, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  in.close();
  std::error_code ignored;
  fs::remove(file_, ignored);
  text_ = contents.str();
  return text_;
}

}  // namespace engine::test
