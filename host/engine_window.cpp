#include "host/engine_window.h"

#include "host/plugin_registrant.h"

EngineWindow::EngineWindow(const engine::ProjectDescription& project) : project(project) {}

EngineWindow::~EngineWindow() {
  // The base destructor runs the base's OnDestroyed, so the view controller
  // of a window that was never closed (or failed to open) ends here.
  viewController.reset();
}

bool EngineWindow::OnCreated() {
  if (!Win32Window::OnCreated()) return false;

  RECT client = ClientArea();
  viewController =
      std::make_unique<engine::ViewController>(client.right - client.left, client.bottom - client.top, project);
  if (viewController->engine() == nullptr || viewController->view() == nullptr) return false;

  RegisterPlugins(*viewController->engine());
  SetContent(viewController->view()->GetNativeWindow());

  // The window stays hidden until the engine has drawn into it. The callback
  // refers to this window and owns nothing; the engine drops it after one run.
  viewController->engine()->SetNextFrameCallback([this]() { ShowNormal(); });
  viewController->ForceRedraw();
  return true;
}

void EngineWindow::OnDestroyed() {
  if (viewController) {
    // Emptied first, so that nothing reached during the destruction (nor the
    // destructor later) finds a view controller half gone.
    std::unique_ptr<engine::ViewController> released = std::move(viewController);
    released.reset();
  }
  Win32Window::OnDestroyed();
}

LRESULT EngineWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (viewController) {
    std::optional<LRESULT> result = viewController->HandleTopLevelWindowProc(window, message, wparam, lparam);
    if (result) return *result;
  }
  if (message == WM_FONTCHANGE && viewController) viewController->engine()->ReloadSystemFonts();
  return Win32Window::HandleMessage(window, message, wparam, lparam);
}
