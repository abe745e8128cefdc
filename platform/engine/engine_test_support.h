#pragma once
// Helpers for the engine's Windows tests: per-test data directories with
// the generated data files and the test app, a message pump, the test
// app's exported functions, pixel read-back and standard-error capture.

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine_client.h"

namespace engine::test {

std::filesystem::path programFolder();

// A complete data directory below the program's folder, removed (as far
// as the system lets: a loaded app library stays) at the end.
class DataDirectory {
 public:
  DataDirectory();
  ~DataDirectory();
  DataDirectory(const DataDirectory&) = delete;
  DataDirectory& operator=(const DataDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path appLibrary() const { return path_ / kAppLibraryFileName; }
  // Paths relative to the program's folder, as a host hands them over.
  ProjectDescription project(std::vector<std::string> arguments = {}) const;

 private:
  std::filesystem::path path_;
};

// Dispatches this thread's messages until `done` holds; false when it did
// not within `limit` (a hang guard, not a speed check).
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20));
void pumpPending();

// A function the test app exports, from the copy the engine loaded.
template <typename Fn>
Fn appFunction(const std::filesystem::path& appLibrary, const char* name) {
  HMODULE module = GetModuleHandleW(appLibrary.wstring().c_str());
  return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}
std::string appLog(const std::filesystem::path& appLibrary);
void clearAppLog(const std::filesystem::path& appLibrary);
bool logHas(const std::filesystem::path& appLibrary, const std::string& line);

// A plain top-level window standing in for the host's, shown, with `view`
// as its child filling the client area, as the host embeds the engine's view.
HWND createHostWindow(int width, int height, HWND view);

// The client area of `window` as 0x00RRGGBB pixels, row by row.
std::vector<uint32_t> readPixels(HWND window, int& width, int& height);
// A rectangle of what `source` shows (a window's DC, or the screen's:
// GetDC(nullptr)), the same way.
std::vector<uint32_t> copyPixels(HDC source, int left, int top, int width, int height);

// Collects what is written to descriptor 2 while it lives.
class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture();
  std::string finish();

 private:
  int saved_ = -1;
  std::filesystem::path file_;
  bool finished_ = false;
  std::string text_;
};

}  // namespace engine::test
