/*
 * Checks how command-line arguments are split and turned into UTF-8. Given lines go through
 * ArgumentsOfCommandLine and WideToUtf8 directly. For the real process line, the test binary
 * starts itself as a child with extra arguments. The child writes what EntryArguments gives, as
 * hex lines, to a file named by an environment variable, and the parent decodes and compares them.
 * The child test is disabled, so it runs only when the parent's flags ask for it.
 */
#include "host/entry_arguments.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using Arguments = std::vector<std::string>;

TEST(EntryArguments, ProgramNameAloneGivesNoArguments) {
  EXPECT_EQ(ArgumentsOfCommandLine(L"tolvenmarquist.exe"), Arguments{});
  // A quoted program name that contains a space is still one name, so it too gives no entries.
  EXPECT_EQ(ArgumentsOfCommandLine(L"\"C:\\Program Files\\tolvenmarquist.exe\""), Arguments{});
}

TEST(EntryArguments, ALetterAnEmptyArgumentAndUUmlautGiveThreeEntriesInUtf8) {
  Arguments arguments = ArgumentsOfCommandLine(L"tolvenmarquist.exe a \"\" \u00FC");
  ASSERT_EQ(arguments.size(), 3u);
  EXPECT_EQ(arguments[0], "a");
  // The quoted empty argument keeps its place as an empty entry and is not dropped.
  EXPECT_EQ(arguments[1], "");
  EXPECT_EQ(arguments[2], "\xC3\xBC");
}

TEST(EntryArguments, AnUnpairedSurrogateGivesAnEmptyEntryAndLaterArgumentsKeepTheirPlaces) {
  // Split on spaces this gives the program name tm, then x with an unpaired high surrogate and y,
  // then b, then a lone low surrogate, then c; the two refused arguments become empty entries at
  // positions one and three.
  const wchar_t line[] = {L't', L'm', L' ', L'x', 0xD800, L'y', L' ', L'b', L' ', 0xDC00, L' ', L'c', 0};
  EXPECT_EQ(ArgumentsOfCommandLine(line), (Arguments{"", "b", "", "c"}));
}

// The child half of the next test: started by it with extra arguments, it
// writes what EntryArguments gives, one hex-encoded entry per line.
TEST(EntryArguments, DISABLED_ChildWritesItsArguments) {
  wchar_t out[MAX_PATH];
  ASSERT_NE(GetEnvironmentVariableW(L"HOST_ENTRY_ARGUMENTS_OUT", out, MAX_PATH), 0u);
  FILE* file = _wfopen(out, L"wb");
  ASSERT_NE(file, nullptr);
  for (const std::string& argument : EntryArguments()) {
    // Hex makes an empty entry an empty line, and no byte inside an entry can end its line early.
    for (unsigned char byte : argument) fprintf(file, "%02X", byte);
    fprintf(file, "\n");
  }
  fclose(file);
}

TEST(EntryArguments, ReadsTheProcessCommandLineAfterTheProgramName) {
  wchar_t self[MAX_PATH];
  ASSERT_NE(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  wchar_t temp[MAX_PATH];
  ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
  // The process id in the name keeps simultaneous runs of this test from writing to one file.
  std::wstring out = std::wstring(temp) + L"host_entry_arguments_" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  // The child is started with a null environment, so it inherits this variable and learns from it
  // where to write.
  SetEnvironmentVariableW(L"HOST_ENTRY_ARGUMENTS_OUT", out.c_str());

  std::wstring line = L"\"" + std::wstring(self) +
                      L"\" --gtest_also_run_disabled_tests --gtest_filter=EntryArguments.DISABLED_ChildWritesItsArguments"
                      L" a \"\" \u00FC x";
  line.push_back(0xD800);  // an unpaired surrogate inside the fourth extra argument
  line += L" last";

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Cleared before the exit code is checked, so a failing assertion does not leave it set.
  SetEnvironmentVariableW(L"HOST_ENTRY_ARGUMENTS_OUT", nullptr);
  ASSERT_EQ(exitCode, 0u);

  std::vector<std::string> lines;
  FILE* file = _wfopen(out.c_str(), L"rb");
  ASSERT_NE(file, nullptr);
  char buffer[1024];
  while (fgets(buffer, sizeof(buffer), file)) {
    std::string text(buffer);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    std::string bytes;
    // Each pair of hex digits is one byte; an empty line gives an empty entry.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
      bytes.push_back(static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    }
    lines.push_back(bytes);
  }
  fclose(file);
  DeleteFileW(out.c_str());

  // The two test-runner flags, then the arguments as given.
  EXPECT_EQ(lines, (Arguments{"--gtest_also_run_disabled_tests",
                              "--gtest_filter=EntryArguments.DISABLED_ChildWritesItsArguments", "a", "", "\xC3\xBC",
                              "", "last"}));
}

TEST(WideToUtf8, ConvertsOrGivesEmptyText) {
  struct Case {
    const wchar_t* text;
    std::string expected;
  };
  const wchar_t pair[] = {0xD83D, 0xDE00, 0};          // U+1F600, a valid surrogate pair
  const wchar_t lowFirst[] = {0xDE00, 0xD83D, 0};      // the pair reversed: both unpaired
  const wchar_t trailingHigh[] = {L'o', L'k', 0xD83D, 0};
  const Case cases[] = {
      {nullptr, ""},
      {L"", ""},
      {L"a", "a"},
      {L"\u00FC", "\xC3\xBC"},
      {L"Stra\u00DFe \u20AC", "Stra\xC3\x9F" "e \xE2\x82\xAC"},
      {pair, "\xF0\x9F\x98\x80"},
      {lowFirst, ""},
      {trailingHigh, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WideToUtf8(c.text), c.expected) << "case " << (&c - cases);
  }
}

TEST(WideToUtf8, ConvertsALongTextWhole) {
  // Checks that the buffer sized by the first conversion call is filled whole: each é is two
  // bytes, so 100000 code units give 200000 bytes.
  std::wstring text(100000, L'\u00E9');
  std::string utf8 = WideToUtf8(text.c_str());
  ASSERT_EQ(utf8.size(), 200000u);
  EXPECT_EQ(utf8.substr(0, 4), "\xC3\xA9\xC3\xA9");
  EXPECT_EQ(utf8.substr(199998), "\xC3\xA9");
}

}  // namespace
