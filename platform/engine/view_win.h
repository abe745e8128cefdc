#pragma once
// The engine's view: a child window of the engine's own class that shows
// the app's frames and turns the window's input into the app's events.
//
// It is created as a child of a hidden parking window of the engine's, so
// it is a real child from the start; the host re-parents it into its own
// window (SetParent) and sizes it. Coordinates handed to the delegate are
// logical pixels (physical / device pixel ratio, ratio = DPI / 96).
// Platform thread only. The delegate is called from the window procedure.

#include <windows.h>

#include <cstdint>

#include "platform/engine/app_abi.h"

namespace engine {

class ViewWindow {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void viewNeedsPaint(HDC dc) = 0;  // inside BeginPaint/EndPaint
    virtual void viewResized(UINT width, UINT height) = 0;
    virtual void viewDpiChanged(UINT dpi) = 0;
    virtual void viewPointer(const TmPointerEvent& event) = 0;
    virtual void viewKey(const TmKeyEvent& event) = 0;
    virtual void viewChar(uint32_t codePoint) = 0;
    virtual void viewFocus(bool focused) = 0;
  };

  ViewWindow(Delegate& delegate, int width, int height);
  ~ViewWindow();
  ViewWindow(const ViewWindow&) = delete;
  ViewWindow& operator=(const ViewWindow&) = delete;

  HWND hwnd() const { return window_; }
  UINT dpi() const { return dpi_; }
  float devicePixelRatio() const { return static_cast<float>(dpi_) / 96.0f; }
  // Re-reads the window's DPI; tells the delegate when it changed.
  void refreshDpi();

  // The app's cursor for the client area; applied at once while the
  // pointer is over the view.
  void setCursor(uint32_t cursor);

  static constexpr const wchar_t* kClassName = L"TolvenEngineView";

 private:
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
  void pointer(uint32_t kind, LPARAM lparam, WPARAM wparam, uint32_t clickCount = 0);
  void wheel(bool horizontal, WPARAM wparam, LPARAM lparam);
  void key(uint32_t kind, WPARAM wparam, LPARAM lparam);
  void applyCursor() const;

  Delegate& delegate_;
  HWND parking_ = nullptr;
  HWND window_ = nullptr;
  UINT dpi_ = 96;
  uint32_t cursor_ = TM_CURSOR_ARROW;
  bool trackingLeave_ = false;
  wchar_t highSurrogate_ = 0;
};

}  // namespace engine
