#pragma once
// The command-line arguments that the host hands to the app's entry.

#include <string>
#include <vector>

// The arguments after the program name of this process's command line, as
// UTF-8, one entry each (see ArgumentsOfCommandLine).
std::vector<std::string> EntryArguments();

// Splits a whole command line as the system does (CommandLineToArgvW) and
// gives every argument after the program name as UTF-8, in order. An
// argument that is not valid UTF-16 gives an empty entry at its position, so
// later arguments keep theirs. A line that cannot be split gives no entries.
std::vector<std::string> ArgumentsOfCommandLine(const wchar_t* commandLine);

// The UTF-8 form of a zero-terminated UTF-16 text. Empty for a null text, an
// empty one, and any text the system refuses to convert (an unpaired
// surrogate is refused, never replaced).
std::string WideToUtf8(const wchar_t* text);
