/*
 * Finds the visible standard dialog windows ("#32770" class) that one process shows, by walking
 * all top-level windows. waitForDialogOf repeats that search every 50 ms until a dialog appears or
 * the time limit passes.
 */
#include "platform/dialogs/dialog_windows_test_support.h"

#include <cwchar>
#include <thread>

namespace dialogs::test {

namespace {

// Carries the process id in and the matching windows out through EnumWindows' LPARAM.
struct Search {
  DWORD processId;
  std::vector<HWND> found;
};

}  // namespace

std::vector<HWND> visibleDialogsOf(DWORD processId) {
  Search search{processId, {}};
  // The lambda captures nothing, so it converts to the plain callback EnumWindows takes; its state
  // travels through the pointer to search.
  EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* search = reinterpret_cast<Search*>(param);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        wchar_t cls[32] = {};
        // The 32-character buffer holds "#32770"; a longer class name is cut short and then fails
        // the comparison.
        GetClassNameW(hwnd, cls, 32);
        if (pid == search->processId && IsWindowVisible(hwnd) && wcscmp(cls, L"#32770") == 0)
          search->found.push_back(hwnd);
        // Returning TRUE keeps the enumeration going, so every top-level window is checked.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND waitForDialogOf(DWORD processId, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const std::vector<HWND> dialogs = visibleDialogsOf(processId);
    if (!dialogs.empty()) return dialogs.front();
    // The time is checked only after a search, so at least one search runs even with a zero limit.
    if (std::chrono::steady_clock::now() > end) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace dialogs::test
