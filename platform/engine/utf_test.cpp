#include "platform/engine/utf.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Utf, ConvertsBothWaysAndMapsCodePointsToUtf16Units) {
  const std::string text = "a\xC3\xBC\xF0\x9F\x98\x80z";  // a, u-umlaut, U+1F600, z
  std::vector<uint32_t> starts;
  const std::u16string wide = utf8ToUtf16(text, &starts);
  EXPECT_EQ(wide, (std::u16string{u'a', u'\u00FC', 0xD83D, 0xDE00, u'z'}));
  EXPECT_EQ(starts, (std::vector<uint32_t>{0, 1, 2, 4, 5}));
  EXPECT_EQ(utf8ToUtf16("\xC0\xAF"), (std::u16string{0xFFFD, 0xFFFD}));  // bad lead, then a stray continuation
  EXPECT_EQ(utf16ToUtf8(wide), text);
}

TEST(Utf, ReplacesEachIllFormedSequenceWithOneReplacementCharacter) {
  // A truncated sequence, an encoded surrogate, a code point above U+10FFFF,
  // a byte that never starts one.
  const std::string invalid[] = {"\xC3", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"};
  for (const auto& bad : invalid) {
    std::vector<uint32_t> starts;
    EXPECT_EQ(utf8ToUtf16("x" + bad, &starts), (std::u16string{u'x', 0xFFFD})) << bad.size();
    EXPECT_EQ(starts.size(), 3u);
  }
  EXPECT_EQ(utf8ToUtf16("\xC0\xAF"), (std::u16string{0xFFFD, 0xFFFD}));  // bad lead, then a stray continuation
  EXPECT_EQ(utf16ToUtf8(std::u16string{0xD800, u'a'}), "\xEF\xBF\xBD" "a");
}

}  // namespace
}  // namespace engine
