#pragma once
// Strict JSON decoder (RFC 8259): one value, optionally surrounded by white
// space (blank, tab, CR, LF); anything else after it, a zero byte included,
// is an error.
//
//  - The input is UTF-8 text; any Unicode text is accepted inside strings.
//  - Escapes are resolved, \uXXXX pairs of surrogates included; a lone
//    surrogate escape becomes U+FFFD, since UTF-8 cannot hold it.
//  - Numbers without fraction or exponent that fit in 64 bits are integers,
//    all others doubles (beyond the double range: infinite).
//  - Nesting deeper than kMaxDepth arrays and objects is refused, so hostile
//    input cannot exhaust the stack.
//  - Decoding takes time about linear in the text's size whatever its shape
//    (a datagram from anyone on the LAN is decoded on the UI loop). Each
//    thread that decodes keeps some storage for the values of open objects
//    and arrays, at most about one text's worth.

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/json/json_value.h"

namespace json {

constexpr int kMaxDepth = 512;

class ParseError : public std::runtime_error {
 public:
  ParseError(size_t offset, const std::string& message)
      : std::runtime_error("Invalid JSON at offset " + std::to_string(offset) + ": " + message), offset_(offset) {}
  // Byte offset into the input where the decoder gave up.
  size_t offset() const { return offset_; }

 private:
  size_t offset_;
};

Value parse(std::string_view text);

// Bytes read one per character, each byte value becoming the character of
// that code (0xC3 becomes U+00C3), written as UTF-8.
std::string latin1ToUtf8(std::string_view bytes);

}  // namespace json
