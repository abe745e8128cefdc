/*
 * Hosts the engine's view as a Win32 child window and turns its messages into pointer, key,
 * character, focus, size, paint and DPI calls on a Delegate. The view is created as a child of a
 * hidden, zero-sized parking window, which gives it a parent from the start. windowProc finds the
 * ViewWindow through GWLP_USERDATA, which is set on WM_NCCREATE from the create parameter, and
 * forwards each message to handle. Pointer coordinates are divided by devicePixelRatio to turn
 * device pixels into logical ones.
 */
#include "platform/engine/view_win.h"

#include <windowsx.h>

#include "platform/engine/dpi_win.h"

namespace engine {
namespace {

constexpr wchar_t kParkingClassName[] = L"TolvenEngineParking";
constexpr UINT kDpiChangedAfterParent = 0x02E3;
// One wheel notch (WHEEL_DELTA) scrolls this many logical pixels per line.
constexpr float kPixelsPerLine = 20.0f;

HINSTANCE thisModule() {
  HMODULE module = nullptr;
  // Looks up the module that contains this very function, without adding a reference, so the
  // window classes and windows belong to that module.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&thisModule), &module);
  return module;
}

uint32_t buttonsOf(WPARAM wparam) {
  uint32_t buttons = 0;
  // Maps the Win32 mouse-key flags to the boundary's bit set of left 1, right 2 and middle 4, so
  // left and middle held together give 5.
  if (wparam & MK_LBUTTON) buttons |= 1;
  if (wparam & MK_RBUTTON) buttons |= 2;
  if (wparam & MK_MBUTTON) buttons |= 4;
  return buttons;
}

uint32_t modifiers() {
  uint32_t mods = 0;
  // The high bit of GetKeyState is set when the key was down at the time the current message was
  // generated.
  if (GetKeyState(VK_SHIFT) & 0x8000) mods |= TM_MOD_SHIFT;
  if (GetKeyState(VK_CONTROL) & 0x8000) mods |= TM_MOD_CONTROL;
  if (GetKeyState(VK_MENU) & 0x8000) mods |= TM_MOD_ALT;
  return mods;
}

HCURSOR systemCursor(uint32_t cursor) {
  switch (cursor) {
    case TM_CURSOR_IBEAM:
      return LoadCursorW(nullptr, IDC_IBEAM);
    case TM_CURSOR_HAND:
      return LoadCursorW(nullptr, IDC_HAND);
    default:
      return LoadCursorW(nullptr, IDC_ARROW);
  }
}

}  // namespace

ViewWindow::ViewWindow(Delegate& delegate, int width, int height) : delegate_(delegate) {
  // Both window classes are registered once per process by this static initialiser.
  static const bool registered = [] {
    WNDCLASSW parking{};
    parking.lpfnWndProc = DefWindowProcW;
    parking.hInstance = thisModule();
    parking.lpszClassName = kParkingClassName;
    RegisterClassW(&parking);
    WNDCLASSW view{};
    // CS_DBLCLKS makes the system send the DBLCLK messages that handle reports with a clickCount
    // of 2.
    view.style = CS_DBLCLKS;
    view.lpfnWndProc = &ViewWindow::windowProc;
    view.hInstance = thisModule();
    view.hCursor = nullptr;  // WM_SETCURSOR decides
    view.lpszClassName = kClassName;
    return RegisterClassW(&view) != 0;
  }();
  (void)registered;
  parking_ = CreateWindowExW(0, kParkingClassName, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, thisModule(),
                             nullptr);
  if (!parking_) return;
  // Zero or negative sizes are raised to 1. `this` goes in as the create parameter that windowProc
  // stores.
  window_ = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                            width > 0 ? width : 1, height > 0 ? height : 1, parking_, nullptr, thisModule(), this);
  if (window_) dpi_ = dpiForWindow(window_);
}

ViewWindow::~ViewWindow() {
  if (window_) {
    // Clearing the user data first sends any message arriving during DestroyWindow to
    // DefWindowProcW instead of to this object.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  if (parking_) DestroyWindow(parking_);
}

void ViewWindow::refreshDpi() {
  const UINT dpi = dpiForWindow(window_);
  // Only a real change reaches the delegate, so a repeated notification at the same DPI does
  // nothing.
  if (dpi == dpi_) return;
  dpi_ = dpi;
  delegate_.viewDpiChanged(dpi);
}

void ViewWindow::setCursor(uint32_t cursor) {
  cursor_ = cursor;
  // The cursor is applied at once only while leave tracking is active, meaning the pointer is
  // inside; otherwise the next WM_SETCURSOR applies it.
  if (trackingLeave_) applyCursor();
}

void ViewWindow::applyCursor() const { SetCursor(systemCursor(cursor_)); }

LRESULT CALLBACK ViewWindow::windowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    // window_ is set here because messages arrive during CreateWindowExW, before that call returns
    // the handle.
    reinterpret_cast<ViewWindow*>(create->lpCreateParams)->window_ = hwnd;
  }
  auto* self = reinterpret_cast<ViewWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
  return self->handle(message, wparam, lparam);
}

void ViewWindow::pointer(uint32_t kind, LPARAM lparam, WPARAM wparam, uint32_t clickCount) {
  const float ratio = devicePixelRatio();
  TmPointerEvent event{};
  event.kind = kind;
  event.x = static_cast<float>(GET_X_LPARAM(lparam)) / ratio;
  event.y = static_cast<float>(GET_Y_LPARAM(lparam)) / ratio;
  event.buttons = buttonsOf(wparam);
  event.clickCount = clickCount;
  delegate_.viewPointer(event);
}

void ViewWindow::wheel(bool horizontal, WPARAM wparam, LPARAM lparam) {
  POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};  // screen coordinates for wheel messages
  ScreenToClient(window_, &point);
  UINT lines = 3;
  // lines starts at 3 and the setting's value replaces it, with page scrolling also treated as 3.
  // Example: one notch of 120 at 3 lines gives 3 × 20 = 60 logical pixels, so turning the wheel
  // away gives scrollDeltaY −60.
  SystemParametersInfoW(horizontal ? SPI_GETWHEELSCROLLCHARS : SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  if (lines == WHEEL_PAGESCROLL) lines = 3;
  const float notches = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wparam)) / WHEEL_DELTA;
  const float ratio = devicePixelRatio();
  TmPointerEvent event{};
  event.kind = TM_POINTER_WHEEL;
  event.x = static_cast<float>(point.x) / ratio;
  event.y = static_cast<float>(point.y) / ratio;
  event.buttons = buttonsOf(GET_KEYSTATE_WPARAM(wparam));
  // Turning the wheel away from the user reveals what is above: the
  // content moves down, a negative delta on this boundary. Tilting right
  // reveals what is to the right: the content moves left, a positive one.
  if (horizontal) {
    event.scrollDeltaX = notches * static_cast<float>(lines) * kPixelsPerLine;
  } else {
    event.scrollDeltaY = -notches * static_cast<float>(lines) * kPixelsPerLine;
  }
  delegate_.viewPointer(event);
}

void ViewWindow::key(uint32_t kind, WPARAM wparam, LPARAM lparam) {
  TmKeyEvent event{};
  event.kind = kind;
  event.keyCode = static_cast<uint32_t>(wparam);
  event.modifiers = modifiers();
  // Bit 30 of lparam is set when the key was already down, so a held key reports repeat 1; key-up
  // events never do.
  event.repeat = kind == TM_KEY_DOWN && (lparam & (1 << 30)) ? 1u : 0u;
  delegate_.viewKey(event);
}

LRESULT ViewWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // every paint covers the whole client area
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      delegate_.viewNeedsPaint(dc);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_SIZE:
      delegate_.viewResized(LOWORD(lparam), HIWORD(lparam));
      return 0;
    case kDpiChangedAfterParent:
      refreshDpi();
      return 0;
    case WM_MOUSEMOVE:
      // Leave tracking is requested on the first move after entering and again after each leave,
      // so WM_MOUSELEAVE arrives once per visit.
      if (!trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window_, 0};
        trackingLeave_ = TrackMouseEvent(&track) != FALSE;
      }
      pointer(TM_POINTER_MOVE, lparam, wparam);
      return 0;
    case WM_MOUSELEAVE:
      trackingLeave_ = false;
      pointer(TM_POINTER_LEAVE, lparam, 0);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
      const bool doubleClick =
          message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
      // Focusing on press routes keyboard input here. Capture keeps moves and the release coming
      // while the pointer is outside the window.
      if (GetFocus() != window_) SetFocus(window_);
      SetCapture(window_);
      pointer(TM_POINTER_DOWN, lparam, wparam, doubleClick ? 2 : 1);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      // wparam no longer includes the released button, so capture is released only once no button
      // is held; releasing one of two pressed buttons keeps it.
      if (buttonsOf(wparam) == 0 && GetCapture() == window_) ReleaseCapture();
      pointer(TM_POINTER_UP, lparam, wparam);
      return 0;
    case WM_MOUSEWHEEL:
      wheel(false, wparam, lparam);
      return 0;
    case WM_MOUSEHWHEEL:
      wheel(true, wparam, lparam);
      return 0;
    case WM_KEYDOWN:
      key(TM_KEY_DOWN, wparam, lparam);
      return 0;
    case WM_KEYUP:
      key(TM_KEY_UP, wparam, lparam);
      return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      key(message == WM_SYSKEYDOWN ? TM_KEY_DOWN : TM_KEY_UP, wparam, lparam);
      break;  // the system still sees Alt combinations (Alt+F4, the menu key)
    case WM_CHAR: {
      const auto unit = static_cast<wchar_t>(wparam);
      // A high surrogate is held until its low half arrives in a later WM_CHAR. It is dropped by
      // the next non-surrogate character, replaced by a newer high half, or cleared on focus loss.
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        highSurrogate_ = unit;
        return 0;
      }
      uint32_t codePoint = unit;
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (!highSurrogate_) return 0;  // a low half without its high half
        codePoint = 0x10000 + ((static_cast<uint32_t>(highSurrogate_) - 0xD800) << 10) + (unit - 0xDC00);
      }
      highSurrogate_ = 0;
      // Control characters (Backspace, Enter, Ctrl+letter) arrive as keys.
      if (codePoint >= 0x20 && codePoint != 0x7F) delegate_.viewChar(codePoint);
      return 0;
    }
    case WM_SETFOCUS:
      delegate_.viewFocus(true);
      return 0;
    case WM_KILLFOCUS:
      highSurrogate_ = 0;
      delegate_.viewFocus(false);
      return 0;
    case WM_SETCURSOR:
      // Only the client area gets the app's cursor; borders and other hit-test areas are left to
      // DefWindowProcW.
      if (LOWORD(lparam) == HTCLIENT) {
        applyCursor();
        return TRUE;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

}  // namespace engine
