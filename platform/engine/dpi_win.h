#pragma once
// DPI queries that exist only on newer Windows versions, looked up at run
// time so the engine still loads where they are missing (96 is assumed).

#include <windows.h>

namespace engine {

UINT dpiForMonitor(HMONITOR monitor);
// The window's DPI (GetDpiForWindow when there is one, else its monitor's).
UINT dpiForWindow(HWND window);

}  // namespace engine
