/*
 * Starts the laid-out program for whole-program tests. ProgramFolder finds the folder, each
 * ProgramCopy copies it to a fresh temporary place, and RunningProgram starts the copy there with
 * its output going to a file inside it. MainWindowOf and WaitForMainWindow find the program's
 * window by process and class. The copy must outlive the RunningProgram, because the program runs
 * inside it.
 */
#include "host/program_test_support.h"

#include <cwchar>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/win32_window.h"

namespace host_test {

namespace fs = std::filesystem;

fs::path ProgramFolder() {
  // The package test names the folder it unpacked the download into.
  wchar_t named[MAX_PATH];
  DWORD namedLength = GetEnvironmentVariableW(L"TOLVEN_PROGRAM_FOLDER", named, MAX_PATH);
  // A length of MAX_PATH or more means the name did not fit, so the build's own layout is used
  // instead.
  if (namedLength > 0 && namedLength < MAX_PATH) return fs::path(std::wstring(named, namedLength));
  wchar_t self[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  // Two levels up from the test executable: for <build>/bin/x.exe this gives <build>/program.
  return fs::path(std::wstring(self, length)).parent_path().parent_path() / "program";
}

ProgramCopy::ProgramCopy() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  static int counter = 0;
  // The process id and the counter give each copy its own name, within a run and across
  // simultaneous runs.
  path_ = fs::path(temp) / ("host-program-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++));
  // Clears anything left under this name, so the copy starts from an empty place.
  fs::remove_all(path_);
  fs::copy(ProgramFolder(), path_, fs::copy_options::recursive);
}

ProgramCopy::~ProgramCopy() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

namespace {
struct FoundWindow {
  DWORD processId;
  HWND window = nullptr;
};
}  // namespace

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

RunningProgram::RunningProgram(const fs::path& folder) : output_(folder / "output.txt") {
  // Inheritable so the child can write to it; the parent closes its own handle once the child has
  // started.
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
  // Handles are inherited, and the working directory is the copy, so relative paths in the program
  // resolve inside it.
  started_ = CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &startup,
                            &process_) != FALSE;
  CloseHandle(file);
}

RunningProgram::~RunningProgram() {
  if (!started_) return;
  // A program that is still running is ended with code 99, then waited for, so the destructor
  // never waits forever and the program's files are released before the copy is removed.
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 99);
  WaitForSingleObject(process_.hProcess, INFINITE);
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

bool RunningProgram::ended() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }

std::optional<DWORD> RunningProgram::exitCode() const {
  if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(kPatience / std::chrono::milliseconds(1))) !=
      WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD code = 0;
  GetExitCodeProcess(process_.hProcess, &code);
  return code;
}

std::string RunningProgram::output() const {
  std::ifstream in(output_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

HWND WaitForMainWindow(const RunningProgram& program) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline && !program.ended()) {
    HWND window = MainWindowOf(program.id());
    if (window != nullptr && IsWindowVisible(window)) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return nullptr;
}

}  // namespace host_test
