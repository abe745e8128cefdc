/*
 * Looks up DPI functions from newer Windows at run time and falls back to 96 when they are absent,
 * fail or report zero. dpiForWindow prefers the window's own DPI and otherwise uses its nearest
 * monitor's.
 */
#include "platform/engine/dpi_win.h"

namespace engine {
namespace {

constexpr UINT kDefaultDpi = 96;
constexpr int kMdtEffectiveDpi = 0;

using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);

// An already loaded module is reused; otherwise the module is loaded. The result is null if either
// the module or the function is missing.
template <typename Fn>
Fn lookUp(const wchar_t* library, const char* name) {
  HMODULE module = GetModuleHandleW(library);
  if (!module) module = LoadLibraryW(library);  // kept loaded: looked up once per process
  if (!module) return nullptr;
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

UINT dpiForMonitor(HMONITOR monitor) {
  // The lookup runs on the first call only, and later calls reuse the pointer even if it is null.
  static const auto getDpiForMonitor = lookUp<GetDpiForMonitorFn>(L"shcore.dll", "GetDpiForMonitor");
  if (!monitor || !getDpiForMonitor) return kDefaultDpi;
  UINT x = 0, y = 0;
  if (FAILED(getDpiForMonitor(monitor, kMdtEffectiveDpi, &x, &y)) || x == 0) return kDefaultDpi;
  return x;
}

UINT dpiForWindow(HWND window) {
  static const auto getDpiForWindow = lookUp<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
  if (getDpiForWindow && window) {
    const UINT dpi = getDpiForWindow(window);
    if (dpi != 0) return dpi;
  }
  return dpiForMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

}  // namespace engine
