#pragma once
// The whole program for tests, started as a user starts it: a copy of the
// laid-out program folder in a temporary place, the program running in it
// with its output captured, and its main window found by process.
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace host_test {

// A hang guard for waiting on another process, not a speed check.
constexpr auto kPatience = std::chrono::seconds(90);

// <build>/program, beside the tests' <build>/bin, or the folder that
// TOLVEN_PROGRAM_FOLDER names (the package test's unpacked download).
std::filesystem::path ProgramFolder();

// A copy of the program folder that goes away with the test.
class ProgramCopy {
 public:
  ProgramCopy();
  ~ProgramCopy();
  ProgramCopy(const ProgramCopy&) = delete;
  ProgramCopy& operator=(const ProgramCopy&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The program's main window (class Win32Window::kWindowClassName), or null.
HWND MainWindowOf(DWORD processId);

// The program, started in its folder with standard output and standard
// error going to one file; ended, if still running, with the object.
class RunningProgram {
 public:
  explicit RunningProgram(const std::filesystem::path& folder);
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool started() const { return started_; }
  DWORD id() const { return process_.dwProcessId; }
  // The thread that runs the program's message loop.
  HANDLE mainThread() const { return process_.hThread; }
  bool ended() const;
  // Waits for the end and gives the exit code; nothing if it does not end.
  std::optional<DWORD> exitCode() const;
  std::string output() const;

 private:
  std::filesystem::path output_;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

// Waits (kPatience at most) for the program's main window to be shown.
HWND WaitForMainWindow(const RunningProgram& program);

}  // namespace host_test
