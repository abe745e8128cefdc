#pragma once
// For Windows tests that answer a real dialog the way a user would: finding
// the dialog windows ("#32770") that a process shows.

#include <windows.h>

#include <chrono>
#include <vector>

namespace dialogs::test {

// The visible dialog windows of the process, in the system's z-order.
std::vector<HWND> visibleDialogsOf(DWORD processId);

// The first of them once there is one; null when none came within `limit`
// (a hang guard, not a speed check).
HWND waitForDialogOf(DWORD processId, std::chrono::milliseconds limit = std::chrono::seconds(30));

}  // namespace dialogs::test
