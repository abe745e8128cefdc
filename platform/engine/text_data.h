#pragma once
// The engine's text data file (the ICU data file of the data directory,
// "icudtl.dat"): the locale that text is shaped for and the font families
// to try, in order. The build generates it (gen_engine_data.cmake); the
// engine reads it at start and refuses to run without a valid one.
//
// Format (UTF-8 text, LF line ends):
//   tolven-text-data 1
//   locale <BCP 47 tag>
//   font <family name>          (one or more, first existing one wins)
//   size <byte count of everything before this line>
// The closing size line catches a truncated or hand-edited file.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextData {
  std::string locale;
  std::vector<std::string> fontFamilies;
};

// Parses the file's contents. On failure returns false and sets `error` to
// what is wrong and on which line.
bool parseTextData(std::string_view contents, TextData& out, std::string& error);

}  // namespace engine
