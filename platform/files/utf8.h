#pragma once
// UTF-8 checks for text that comes from files.

#include <optional>
#include <string_view>

namespace files {

// The offset of the first byte that does not start a well-formed UTF-8
// sequence (overlong forms, surrogates, values above U+10FFFF and truncated
// sequences included), or nothing when the whole text is valid.
std::optional<size_t> firstInvalidUtf8(std::string_view bytes);

// The text without a leading byte-order mark (EF BB BF); anything else is
// returned unchanged. Only one mark is dropped.
std::string_view dropByteOrderMark(std::string_view text);

}  // namespace files
