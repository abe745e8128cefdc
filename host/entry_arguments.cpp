#include "host/entry_arguments.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

std::vector<std::string> EntryArguments() { return ArgumentsOfCommandLine(GetCommandLineW()); }

std::vector<std::string> ArgumentsOfCommandLine(const wchar_t* commandLine) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(commandLine, &count);
  if (argv == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(WideToUtf8(argv[i]));
  LocalFree(argv);
  return arguments;
}

std::string WideToUtf8(const wchar_t* text) {
  if (text == nullptr) return std::string();
  // With a length of -1 the size counts the terminating zero.
  int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
  int length = size - 1;
  if (length <= 0) return std::string();
  std::string utf8(static_cast<size_t>(length), '\0');
  // Only the code units before the terminator are converted: the string
  // owns its own terminator, and the buffer has no room for another.
  int units = static_cast<int>(wcslen(text));
  int written =
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, units, utf8.data(), length, nullptr, nullptr);
  if (written == 0) return std::string();
  return utf8;
}
