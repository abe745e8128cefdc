// The process entry of tolvenmarquist: console, COM, the project, the main
// window and the message loop, all on the main thread.

#include <windows.h>
#include <objbase.h>

#include <memory>

#include "host/console.h"
#include "host/engine_window.h"
#include "host/entry_arguments.h"
#include "host/project_description.h"

namespace {

constexpr const wchar_t* kWindowTitle = L"Qemvaro";
// In 96-DPI units; Open scales them to the monitor's DPI.
constexpr int kWindowX = 10;
constexpr int kWindowY = 10;
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;

}  // namespace

int APIENTRY wWinMain(HINSTANCE instance, HINSTANCE previousInstance, wchar_t* commandLine, int showMode) {
  // A console for diagnostics: the parent's, or, under a debugger, one of
  // our own.
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) OpenConsole();

  // The answer is not examined: start-up goes on in any case.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  engine::ProjectDescription project = ProjectFromDataDirectory(kDataDirectory);
  project.entryArguments = EntryArguments();

  auto window = std::make_unique<EngineWindow>(project);
  if (!window->Open(kWindowTitle, kWindowX, kWindowY, kWindowWidth, kWindowHeight)) return 1;
  window->SetQuitWhenClosed(true);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }

  CoUninitialize();
  return 0;
}
