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
#include "host/win32_window.h"
#include "platform/engine/engine_host.h"

namespace fs = std::filesystem;

namespace {

// A hang guard for waiting on another process, not a speed check.
constexpr auto kPatience = std::chrono::seconds(90);

fs::path ProgramFolder() {
  // The package test names the folder it unpacked the download into.
  wchar_t named[MAX_PATH];
  DWORD namedLength = GetEnvironmentVariableW(L"TOLVEN_PROGRAM_FOLDER", named, MAX_PATH);
  if (namedLength > 0 && namedLength < MAX_PATH) return fs::path(std::wstring(named, namedLength));
  wchar_t self[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  // Tests live in <build>/bin, the laid-out program in <build>/program.
  return fs::path(std::wstring(self, length)).parent_path().parent_path() / "program";
}

// A copy of the program folder that goes away with the test.
class ProgramCopy {
 public:
  ProgramCopy() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    static int counter = 0;
    path_ = fs::path(temp) / ("host-program-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::copy(ProgramFolder(), path_, fs::copy_options::recursive);
  }
  ~ProgramCopy() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct FoundWindow {
  DWORD processId;
  HWND window = nullptr;
};

HWND MainWindowOf(DWORD processId) {
  FoundWindow found{processId};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* found = reinterpret_cast<FoundWindow*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t className[64] = {};
        GetClassNameW(window, className, 64);
        if (owner == found->processId && wcscmp(className, Win32Window::kWindowClassName) == 0) {
          found->window = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found.window;
}

// The program, started in its folder with standard output and standard
// error going to one file.
class RunningProgram {
 public:
  explicit RunningProgram(const fs::path& folder) : output_(folder / "output.txt") {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE file = CreateFileW(output_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = file;
    startup.hStdError = file;
    std::wstring exe = (folder / "tolvenmarquist.exe").wstring();
    std::wstring line = L"\"" + exe + L"\"";
    started_ = CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &startup,
                              &process_) != FALSE;
    CloseHandle(file);
  }
  ~RunningProgram() {
    if (!started_) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 99);
    WaitForSingleObject(process_.hProcess, INFINITE);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }

  bool started() const { return started_; }
  DWORD id() const { return process_.dwProcessId; }
  bool ended() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }

  // Waits for the end and gives the exit code; nothing if it does not end.
  std::optional<DWORD> exitCode() const {
    if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(kPatience / std::chrono::milliseconds(1))) !=
        WAIT_OBJECT_0) {
      return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

  std::string output() const {
    std::ifstream in(output_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  fs::path output_;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

// The DLL names the program's import table binds at load time.
std::vector<std::string> LoadTimeImports(HMODULE image) {
  auto* base = reinterpret_cast<const BYTE*>(image);
  auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  std::vector<std::string> names;
  if (directory.VirtualAddress == 0) return names;
  for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress); entry->Name;
       ++entry) {
    std::string name(reinterpret_cast<const char*>(base + entry->Name));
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
  EXPECT_EQ(rect.left, ScaleToDpi(10, scale));
  EXPECT_EQ(rect.top, ScaleToDpi(10, scale));
  EXPECT_EQ(rect.right - rect.left, ScaleToDpi(1280, scale));
  EXPECT_EQ(rect.bottom - rect.top, ScaleToDpi(720, scale));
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
  EXPECT_EQ(viewRect.right, client.right);
  EXPECT_EQ(viewRect.bottom, client.bottom);

  PostMessageW(window, WM_CLOSE, 0, 0);
  std::optional<DWORD> code = program.exitCode();
  ASSERT_TRUE(code.has_value()) << "the program did not end after its window was closed";
  EXPECT_EQ(*code, 0u) << program.output();
  EXPECT_EQ(program.output().find("Failed to create view controller."), std::string::npos) << program.output();
}
#endif

TEST(Program, WithoutItsAppLibraryWritesTheEnginesRefusalAndEndsWithOneWithoutAWindow) {
  ProgramCopy folder;
  fs::remove(folder.path() / "data" / "app.so");
  RunningProgram program(folder.path());
  ASSERT_TRUE(program.started());

  bool windowShown = false;
  auto deadline = std::chrono::steady_clock::now() + kPatience;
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
  fs::remove_all(folder.path() / "data" / "assets");
  RunningProgram program(folder.path());
  ASSERT_TRUE(program.started());
  std::optional<DWORD> code = program.exitCode();
  ASSERT_TRUE(code.has_value()) << "the program did not end";
  EXPECT_EQ(*code, 1u);
  EXPECT_TRUE(HasRefusalLine(program.output())) << program.output();
}

}  // namespace
