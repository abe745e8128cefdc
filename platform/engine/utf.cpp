/*
 * Converts between UTF-8 and UTF-16 by way of code points. decodeUtf8 reads one code point at a
 * time for utf8ToUtf16, which can also record where each code point starts in the output.
 * utf16ToUtf8 rebuilds code points from surrogate pairs and hands each to appendUtf8. Ill-formed
 * input in either direction becomes U+FFFD instead of an error.
 */
#include "platform/engine/utf.h"

namespace engine {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`, advancing it; ill-formed input yields
// U+FFFD and consumes the maximal invalid prefix (at least one byte).
uint32_t decodeUtf8(std::string_view s, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  int extra;
  uint32_t cp;
  uint32_t min;
  // Lead bytes 0xC0, 0xC1 and 0xF5 and above are rejected by these ranges, as are stray
  // continuation bytes 0x80 to 0xBF; each such byte costs one position.
  if (c >= 0xC2 && c <= 0xDF) {
    extra = 1, cp = c & 0x1F, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    extra = 2, cp = c & 0x0F, min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    extra = 3, cp = c & 0x07, min = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  size_t j = i + 1;
  for (int k = 0; k < extra; ++k, ++j) {
    // A missing or non-continuation byte ends the sequence just before that byte, which is then
    // decoded afresh: "\xC3x" gives U+FFFD and then x.
    if (j >= s.size() || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80) {
      i = j;
      return kReplacement;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
  }
  i = j;
  // Overlong forms, values past U+10FFFF and encoded surrogates are read in full but come out as
  // one replacement, so "\xED\xA0\x80" yields a single U+FFFD.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8, std::vector<uint32_t>* codePointStarts) {
  std::u16string out;
  out.reserve(utf8.size());
  if (codePointStarts) codePointStarts->clear();
  size_t i = 0;
  while (i < utf8.size()) {
    const uint32_t cp = decodeUtf8(utf8, i);
    // The entry is recorded before appending, so it is the UTF-16 index of the code point's first
    // unit.
    if (codePointStarts) codePointStarts->push_back(static_cast<uint32_t>(out.size()));
    if (cp >= 0x10000) {
      // Example: U+1F600 minus 0x10000 is 0xF600, which gives a high half of 0xD83D and a low half
      // of 0xDE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  if (codePointStarts) codePointStarts->push_back(static_cast<uint32_t>(out.size()));
  return out;
}

void appendUtf8(std::string& out, uint32_t cp) {
  // Unencodable values become U+FFFD first, so the branches below only ever see valid scalar
  // values.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t cp = s[i];
    // A high surrogate is joined only when a low one directly follows it; a lone high or low
    // surrogate becomes U+FFFD.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    appendUtf8(out, cp);
  }
  return out;
}

}  // namespace engine
