#pragma once
// EngineWindow: the host's main window, whose client area is the UI engine's
// view.
//
// Lifecycle:
//   constructed    constructor: the project copied, no view controller
//   ready, hidden  OnCreated (run by Open) answered true: engine, view and
//                  plug-ins ready, the next-frame callback set, a redraw
//                  forced
//   shown          the engine's next frame: the callback shows the window,
//                  once; later frames do not
//   torn down      OnDestroyed (the window's destruction): the view
//                  controller, and with it the engine, released
//   failed         OnCreated answered false: the window stays hidden and a
//                  view controller without a view stays until the destructor
//
// Threading: the thread that opened the window and runs its message loop; the
// engine's next-frame callback only calls ShowNormal on this window.

#include <memory>

#include "host/win32_window.h"
#include "platform/engine/engine_client.h"

class EngineWindow : public Win32Window {
 public:
  explicit EngineWindow(const engine::ProjectDescription& project);
  ~EngineWindow() override;

 protected:
  // Offers every message to the engine first; what it leaves (and every font
  // change, after the engine has reloaded its fonts) goes to the base.
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
  // Creates the view controller at the client size, registers the plug-ins,
  // makes the view the content and arranges the show at the next frame.
  bool OnCreated() override;
  // Releases the view controller and the engine it took over.
  void OnDestroyed() override;

  const engine::ProjectDescription project;
  std::unique_ptr<engine::ViewController> viewController;
};
