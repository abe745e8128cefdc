#pragma once
// UTF-8 helpers shared by text layout and editing. An invalid byte counts
// as one code point (U+FFFD), as the engines count it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui::utf8 {

// Byte offset of every code-point boundary 0..n (n+1 values).
std::vector<uint32_t> boundaries(std::string_view s);
// Code points; invalid bytes become U+FFFD.
std::vector<char32_t> decode(std::string_view s);
std::string encode(char32_t codePoint);
std::string encode(const std::u32string& codePoints);
size_t codePointCount(std::string_view s);
// Length in bytes of the sequence starting at s[i] (1 for an invalid byte).
size_t sequenceLength(std::string_view s, size_t i);

}  // namespace ui::utf8
