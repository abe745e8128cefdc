// The whole program, started as a user starts it: a copy of the program
// folder in a temporary place, the program's output captured, its main
// window found by process and closed as a user closes it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/dpi_scaling.h"
#include "host/program_test_support.h"
#include "host/win32_window.h"
#include "platform/engine/engine_host.h"

namespace fs = std::filesystem;

namespace {

using namespace host_test;

// The DLL names the program's import table binds at load time.
std::vector<std::string> LoadTimeImports(HMODULE image) {
  auto* base = reinterpret_cast<const BYTE*>(image);
  auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  // e_lfanew is the offset of the NT headers from the image base, and the import directory's
  // addresses are relative to that same base, which holds because the file is mapped as an image.
  auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  std::vector<std::string> names;
  // An image with no import directory gives no names.
  if (directory.VirtualAddress == 0) return names;
  // The descriptor array ends at the first entry whose Name is zero.
  for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress); entry->Name;
       ++entry) {
    std::string name(reinterpret_cast<const char*>(base + entry->Name));
    // Lowered so the comparisons below match whatever case the names are stored in.
    for (char& c : name) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    names.push_back(name);
  }
  return names;
}

TEST(Program, BindsTheEngineAndTheUrlLauncherAtLoadTimeAndExportsTheCloudRegistrations) {
  std::wstring exe = (ProgramFolder() / "tolvenmarquist.exe").wstring();
  // Mapped as an image without running it or loading what it imports.
  HMODULE image = LoadLibraryExW(exe.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
  ASSERT_NE(image, nullptr);
  std::vector<std::string> imports = LoadTimeImports(image);
  // Only the engine and the URL launcher must be bound at load time; the three cloud registrations
  // are looked for among the program's own exports instead.
  EXPECT_NE(std::find(imports.begin(), imports.end(), "engine.dll"), imports.end());
  EXPECT_NE(std::find(imports.begin(), imports.end(), "url_launcher_plugin.dll"), imports.end());
  for (const char* entry : {"CloudFirestorePluginRegisterWithRegistrar", "FirebaseAuthPluginRegisterWithRegistrar",
                            "FirebaseCorePluginRegisterWithRegistrar"}) {
    EXPECT_NE(reinterpret_cast<void*>(GetProcAddress(image, entry)), nullptr) << entry;
  }
  FreeLibrary(image);
}

// The engine client's line, ended as standard error in text mode ends it.
bool HasRefusalLine(const std::string& output) {
  return output.find("Failed to create view controller.\r\n") != std::string::npos ||
         output.find("Failed to create view controller.\n") != std::string::npos;
}

#ifdef HOST_PROGRAM_HAS_APP
TEST(Program, ShowsItsMainWindowAndEndsWithZeroWhenTheWindowIsClosed) {
  ProgramCopy folder;
  RunningProgram program(folder.path());
  ASSERT_TRUE(program.started());

  HWND window = nullptr;
  auto deadline = std::chrono::steady_clock::now() + kPatience;
  // Polls until the window is visible, the program ends, or the patience runs out; an early end
  // leaves the window null or hidden, and the assertions below then print the output.
  while (std::chrono::steady_clock::now() < deadline && !program.ended()) {
    window = MainWindowOf(program.id());
    if (window != nullptr && IsWindowVisible(window)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_NE(window, nullptr) << program.output();
  ASSERT_TRUE(IsWindowVisible(window)) << program.output();

  wchar_t title[32] = {};
  GetWindowTextW(window, title, 32);
  EXPECT_STREQ(title, L"Qemvaro");
  RECT rect{};
  GetWindowRect(window, &rect);
  // Scaled to the DPI of the monitor nearest (10, 10).
  UINT dpi = TmGetDpiForMonitor(MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONEAREST));
  double scale = ScaleFactorForDpi(dpi);
  // The outer window rectangle is checked against the program's 96-DPI numbers (10, 10, 1280 by
  // 720) after the same scaling.
  EXPECT_EQ(rect.left, ScaleToDpi(10, scale));
  EXPECT_EQ(rect.top, ScaleToDpi(10, scale));
  EXPECT_EQ(rect.right - rect.left, ScaleToDpi(1280, scale));
  EXPECT_EQ(rect.bottom - rect.top, ScaleToDpi(720, scale));
  // At 96 DPI the scaling must leave the numbers unchanged.
  if (dpi == 96) {
    EXPECT_EQ(rect.right - rect.left, 1280);
    EXPECT_EQ(rect.bottom - rect.top, 720);
  }
  // The engine's view fills the client area.
  HWND view = GetWindow(window, GW_CHILD);
  ASSERT_NE(view, nullptr);
  RECT client{}, viewRect{};
  GetClientRect(window, &client);
  GetClientRect(view, &viewRect);
  // Only right and bottom are compared, since a client rectangle's left and top are always zero.
  EXPECT_EQ(viewRect.right, client.right);
  EXPECT_EQ(viewRect.bottom, client.bottom);

  // WM_CLOSE closes the window as its close button would; the program must then leave its message
  // loop by itself within the patience.
  PostMessageW(window, WM_CLOSE, 0, 0);
  std::optional<DWORD> code = program.exitCode();
  ASSERT_TRUE(code.has_value()) << "the program did not end after its window was closed";
  EXPECT_EQ(*code, 0u) << program.output();
  // The refusal line must not appear, even when the program ends with zero.
  EXPECT_EQ(program.output().find("Failed to create view controller."), std::string::npos) << program.output();
}
#endif

TEST(Program, WithoutItsAppLibraryWritesTheEnginesRefusalAndEndsWithOneWithoutAWindow) {
  ProgramCopy folder;
  // Without the app library the engine refuses to create its view, and the program must report
  // this with exit code 1.
  fs::remove(folder.path() / "data" / "app.so");
  RunningProgram program(folder.path());
  ASSERT_TRUE(program.started());

  bool windowShown = false;
  auto deadline = std::chrono::steady_clock::now() + kPatience;
  // Watches until the program ends, so a window that is shown only briefly still counts as shown.
  while (std::chrono::steady_clock::now() < deadline && !program.ended()) {
    HWND window = MainWindowOf(program.id());
    if (window != nullptr && IsWindowVisible(window)) windowShown = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::optional<DWORD> code = program.exitCode();
  ASSERT_TRUE(code.has_value()) << "the program did not end";
  EXPECT_EQ(*code, 1u);
  EXPECT_FALSE(windowShown);
  EXPECT_TRUE(HasRefusalLine(program.output())) << program.output();
}

TEST(Program, WithoutItsAssetDirectoryEndsWithOne) {
  ProgramCopy folder;
  // Without the asset folder the engine refuses as well; here only the exit code and the refusal
  // line are checked.
  fs::remove_all(folder.path() / "data" / "assets");
  RunningProgram program(folder.path());
  ASSERT_TRUE(program.started());
  std::optional<DWORD> code = program.exitCode();
  ASSERT_TRUE(code.has_value()) << "the program did not end";
  EXPECT_EQ(*code, 1u);
  EXPECT_TRUE(HasRefusalLine(program.output())) << program.output();
}

}  // namespace
