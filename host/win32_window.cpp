/*
 * Implements the host's top-level window: Open registers the shared class once, creates a hidden
 * window at DPI-scaled coordinates and themes its title bar. WindowProcedure binds the object to
 * its window during WM_NCCREATE and then routes messages to the virtual HandleMessage. Teardown,
 * reached from Open, WM_DESTROY and the destructor, unregisters the class once no object is left.
 */
#include "host/win32_window.h"

#include <dwmapi.h>

#include "host/dpi_scaling.h"
#include "host/title_bar_theme.h"
#include "platform/engine/engine_host.h"

namespace {

// Older SDKs lack the name; the attribute is 20 from Windows 10 20H1 on.
constexpr DWORD kImmersiveDarkModeAttribute = 20;

// Whether the host window class is registered. Made at first use by Open or
// Teardown and kept for the rest of the process.
class WindowClassRegistry {
 public:
  static WindowClassRegistry& GetInstance() {
    static WindowClassRegistry instance;
    return instance;
  }

  // Registers the class unless it is marked registered. The mark is set
  // whatever the registration answered, so a failed registration is not
  // retried while any window object lives; window creation then fails.
  void RegisterOnce() {
    if (registered) return;
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = Win32Window::WindowProcedure;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(Win32Window::kIconResourceId));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = Win32Window::kWindowClassName;
    RegisterClassW(&windowClass);
    registered = true;
  }

  void Unregister() {
    UnregisterClassW(Win32Window::kWindowClassName, nullptr);
    // Clearing the mark lets the next RegisterOnce register again, whatever UnregisterClassW
    // answered.
    registered = false;
  }

 private:
  WindowClassRegistry() = default;
  bool registered = false;
};

// Lets Windows scale the non-client area of a per-monitor aware window.
// Looked up by name: systems before Windows 10 1607 do not have it.
void EnableNonClientDpiScalingIfAvailable(HWND window) {
  HMODULE user32 = LoadLibraryA("User32.dll");
  if (user32 == nullptr) return;
  using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND);
  auto enable = reinterpret_cast<EnableNonClientDpiScalingFunction>(
      reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
  if (enable != nullptr) enable(window);
  FreeLibrary(user32);
}

void FitToClientArea(HWND child, const RECT& client) {
  // A client rectangle always starts at (0, 0), so the child covers exactly the client area.
  MoveWindow(child, client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
}

}  // namespace

// Counts objects, not windows: an object whose window is closed still keeps the class registered.
int32_t Win32Window::liveWindowCount = 0;

Win32Window::Win32Window() { ++liveWindowCount; }

Win32Window::~Win32Window() {
  // Lowered before Teardown so the last object's Teardown sees 0: of two objects, the first to go
  // leaves 1 and the class stays.
  --liveWindowCount;
  Teardown();
}

bool Win32Window::Open(const wchar_t* title, int32_t x, int32_t y, int32_t width, int32_t height) {
  // This object still counts, so this Teardown only drops an earlier window and never unregisters.
  Teardown();
  WindowClassRegistry::GetInstance().RegisterOnce();

  HMONITOR monitor = MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST);
  // At 120 DPI the factor is 1.25: (10, 10, 1280, 720) becomes (12, 12, 1600, 900), 12.5
  // truncating toward zero.
  double scale = ScaleFactorForDpi(TmGetDpiForMonitor(monitor));

  // No WS_VISIBLE, so the window starts hidden; the final this reaches WindowProcedure as
  // lpCreateParams.
  HWND window = CreateWindowExW(0, kWindowClassName, title, WS_OVERLAPPEDWINDOW, ScaleToDpi(x, scale),
                                ScaleToDpi(y, scale), ScaleToDpi(width, scale), ScaleToDpi(height, scale), nullptr,
                                nullptr, GetModuleHandleW(nullptr), this);
  if (window == nullptr) return false;

  UpdateTitleBarTheme(window);
  return OnCreated();
}

void Win32Window::Teardown() {
  // DestroyWindow below re-enters through WM_DESTROY, which empties windowHandle and calls
  // Teardown again, so OnDestroyed runs twice on this path.
  OnDestroyed();
  if (windowHandle != nullptr) {
    DestroyWindow(windowHandle);
    windowHandle = nullptr;
  }
  if (liveWindowCount != 0) return;
  WindowClassRegistry::GetInstance().Unregister();
}

RECT Win32Window::ClientArea() const {
  RECT client{};
  GetClientRect(windowHandle, &client);
  return client;
}

void Win32Window::SetContent(HWND child) {
  childContent = child;
  SetParent(child, windowHandle);
  FitToClientArea(child, ClientArea());
  SetFocus(childContent);
}

void Win32Window::SetQuitWhenClosed(bool quit) { quitWhenClosed = quit; }

bool Win32Window::ShowNormal() { return ShowWindow(windowHandle, SW_SHOWNORMAL) != FALSE; }

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    // Only WM_NCCREATE carries the object here; messages arriving before it find no user data and
    // go to DefWindowProcW below.
    auto* creation = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* self = static_cast<Win32Window*>(creation->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    EnableNonClientDpiScalingIfAvailable(window);
    // Set before CreateWindowExW returns, so WM_CREATE already reaches a bound object.
    self->windowHandle = window;
    return DefWindowProcW(window, message, wparam, lparam);
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr) return self->HandleMessage(window, message, wparam, lparam);
  return DefWindowProcW(window, message, wparam, lparam);
}

void Win32Window::UpdateTitleBarTheme(HWND window) {
  std::optional<BOOL> dark = DarkTitleBarFromTheme();
  if (!dark) return;
  BOOL value = *dark;
  DwmSetWindowAttribute(window, kImmersiveDarkModeAttribute, &value, sizeof(value));
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DESTROY:
      // Emptied first so the Teardown called here runs OnDestroyed but does not destroy the window
      // a second time.
      windowHandle = nullptr;
      Teardown();
      if (quitWhenClosed) PostQuitMessage(0);
      return 0;

    case WM_SIZE:
      if (childContent != nullptr) FitToClientArea(childContent, ClientArea());
      return 0;

    case WM_ACTIVATE:
      // The activation state in wparam is not read, so activation and deactivation alike give the
      // content the focus.
      if (childContent != nullptr) SetFocus(childContent);
      return 0;

    case WM_DPICHANGED: {
      // lparam points at the suggested rectangle for the new DPI in screen coordinates; taking it
      // keeps the window's size in step with the scale.
      auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }

    case WM_DWMCOLORIZATIONCOLORCHANGED:
      UpdateTitleBarTheme(window);
      return 0;
  }
  return DefWindowProcW(windowHandle, message, wparam, lparam);
}

bool Win32Window::OnCreated() { return true; }

void Win32Window::OnDestroyed() {}
