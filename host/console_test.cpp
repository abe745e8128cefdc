// OpenConsole in a child process (this test program started again), so
// that this process keeps its own standard streams.
#include "host/console.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// What the console's screen buffer shows, row after row.
std::wstring ConsoleText() {
  HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  if (screen == INVALID_HANDLE_VALUE) return L"";
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(screen, &info);
  DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwCursorPosition.Y + 1);
  std::wstring text(cells, L' ');
  DWORD read = 0;
  ReadConsoleOutputCharacterW(screen, text.data(), cells, COORD{0, 0}, &read);
  CloseHandle(screen);
  text.resize(read);
  return text;
}

// The child half: its exit code says what it saw (0: both lines on the new
// console; 2: no console; 3: a line missing).
TEST(OpenConsole, DISABLED_ChildWritesBothStreamsToItsNewConsole) {
  FreeConsole();
  OpenConsole();
  if (GetConsoleWindow() == nullptr && ConsoleText().empty()) std::exit(2);
  std::printf("standard output line\n");
  std::fflush(stdout);
  std::fprintf(stderr, "standard error line\n");
  std::fflush(stderr);
  std::cout << "formatted output line" << std::endl;
  std::wstring text = ConsoleText();
  bool all = text.find(L"standard output line") != std::wstring::npos &&
             text.find(L"standard error line") != std::wstring::npos &&
             text.find(L"formatted output line") != std::wstring::npos;
  std::exit(all ? 0 : 3);
}

TEST(OpenConsole, CreatesAConsoleThatStandardOutputAndStandardErrorWriteTo) {
  wchar_t self[MAX_PATH];
  ASSERT_NE(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  std::wstring line = L"\"" + std::wstring(self) +
                      L"\" --gtest_also_run_disabled_tests"
                      L" --gtest_filter=OpenConsole.DISABLED_ChildWritesBothStreamsToItsNewConsole";
  // DETACHED_PROCESS: the child starts without any console, as the GUI
  // program does when its parent has none. Its standard streams go to the
  // null device until it reopens them.
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                           OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(nul, INVALID_HANDLE_VALUE);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nul;
  startup.hStdOutput = nul;
  startup.hStdError = nul;
  PROCESS_INFORMATION process{};
  BOOL started =
      CreateProcessW(self, line.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr, nullptr, &startup, &process);
  CloseHandle(nul);
  ASSERT_TRUE(started);
  ASSERT_EQ(WaitForSingleObject(process.hProcess, 90000), WAIT_OBJECT_0);
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_EQ(exitCode, 0u) << "2: no console was made, 3: a stream did not reach it";
}

}  // namespace
