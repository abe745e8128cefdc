#pragma once
// UTF-8 <-> UTF-16 conversion for the engine's text paths. Invalid input
// never fails: each ill-formed sequence (or unpaired surrogate) becomes one
// U+FFFD, so a code point count always matches what is drawn.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// UTF-16 text of `utf8`; when `codePointStarts` is given it receives, for
// each code point, the index of its first UTF-16 unit, plus the total length
// at the end (code points + 1 values).
std::u16string utf8ToUtf16(std::string_view utf8, std::vector<uint32_t>* codePointStarts = nullptr);
std::string utf16ToUtf8(std::u16string_view utf16);
void appendUtf8(std::string& out, uint32_t codePoint);

}  // namespace engine
