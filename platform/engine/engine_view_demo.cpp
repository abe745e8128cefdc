// A top-level window embedding the engine's view with the test app: what
// a host does, reduced to the engine's side, for looking at a frame.
// Usage: engine_view_demo.exe [seconds [data-dir]]
//   seconds 0 or none: until closed; data-dir relative to the program's
//   folder, "demo-data" by default.
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/engine_client.h"

namespace {

// Shared with hostProc, which resets it on WM_DESTROY so that the engine ends before the message
// loop exits.
std::unique_ptr<engine::ViewController> controller;
HWND view = nullptr;

// Each message is offered to the controller first. When the controller returns a result, that
// result is the reply; only unclaimed messages reach the switch.
LRESULT CALLBACK hostProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (controller) {
    if (auto result = controller->HandleTopLevelWindowProc(hwnd, message, wparam, lparam)) return *result;
  }
  switch (message) {
    case WM_SIZE:
      // Keeps the view filling the client area: LOWORD and HIWORD of lparam carry the new client
      // width and height.
      if (view) MoveWindow(view, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
      return 0;
    // The timer WinMain sets from the seconds argument closes the window at its first tick.
    case WM_TIMER:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      controller.reset();
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

}  // namespace

// commandLine holds only the arguments. strtol reads the seconds, e.g. "5 mydata" gives 5 and rest
// "mydata". An empty line gives 0 with rest at its start, so the data directory falls back to
// demo-data.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = hostProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = L"EngineViewDemo";
  RegisterClassW(&wc);
  HWND host = CreateWindowExW(0, L"EngineViewDemo", L"Engine view demo", WS_OVERLAPPEDWINDOW, 10, 10, 640, 360,
                              nullptr, nullptr, instance, nullptr);
  if (!host) return 1;
  RECT client{};
  GetClientRect(host, &client);
  char* rest = nullptr;
  const long seconds = std::strtol(commandLine, &rest, 10);
  while (rest && *rest == ' ') ++rest;
  const std::string dataDir = rest && *rest ? rest : "demo-data";
  const std::wstring base = std::wstring(dataDir.begin(), dataDir.end()) + L"\\";
  engine::ProjectDescription project;
  project.assetsPath = base + engine::kAssetDirectoryName;
  project.icuDataPath = base + engine::kIcuDataFileName;
  project.appLibraryPath = base + engine::kAppLibraryFileName;
  controller = std::make_unique<engine::ViewController>(client.right, client.bottom, project);
  // A refused data directory leaves no view, and the program then exits with 1.
  if (!controller->view()) return 1;
  view = controller->view()->GetNativeWindow();
  SetParent(view, host);
  MoveWindow(view, 0, 0, client.right, client.bottom, TRUE);
  SetFocus(view);
  // The host is shown only from the next-frame callback, once the engine has drawn its first frame
  // into the view.
  controller->engine()->SetNextFrameCallback([host] { ShowWindow(host, SW_SHOWNORMAL); });
  controller->ForceRedraw();
  // SetTimer takes milliseconds, e.g. 3 seconds becomes 3000. A value of 0 or less sets no timer,
  // and the demo runs until it is closed.
  if (seconds > 0) SetTimer(host, 1, seconds * 1000, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
