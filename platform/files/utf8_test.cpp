/*
 * Checks firstInvalidUtf8 on valid text of each sequence length and on each kind of malformed
 * sequence, and checks that dropByteOrderMark removes only one leading mark.
 */
#include "platform/files/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, AcceptsWellFormedTextOfEveryLength) {
  EXPECT_EQ(files::firstInvalidUtf8(""), std::nullopt);
  EXPECT_EQ(files::firstInvalidUtf8("plain ASCII\r\n"), std::nullopt);
  EXPECT_EQ(files::firstInvalidUtf8("Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"), std::nullopt);
  // The length constructor keeps the NUL byte, which is valid one-byte UTF-8.
  EXPECT_EQ(files::firstInvalidUtf8(std::string("nul\0inside", 10)), std::nullopt);
}

TEST(Utf8, NamesTheOffsetOfTheFirstBadByte) {
  struct Case {
    std::string bytes;
    size_t offset;
  } cases[] = {
      {"ab\xC3(", 2},               // missing continuation
      {"\x80", 0},                  // stray continuation
      {"x\xC0\xAF", 1},             // overlong two-byte form
      {"\xE0\x80\xAF", 0},          // overlong three-byte form
      {"ok\xED\xA0\x80", 2},        // UTF-16 surrogate
      {"\xF4\x90\x80\x80", 0},      // above U+10FFFF
      {"\xF5\x80\x80\x80", 0},      // no such lead byte
      {"end\xE2\x82", 3},           // truncated at the end
      {"latin1 caf\xE9", 10},       // a Latin-1 file
  };
  // Each expected offset is that of the bad sequence's lead byte, not of the bad continuation
  // after it; streaming c.offset names the failing case.
  for (const auto& c : cases) EXPECT_EQ(files::firstInvalidUtf8(c.bytes), c.offset) << c.offset;
}

TEST(Utf8, DropsOneLeadingByteOrderMarkOnly) {
  EXPECT_EQ(files::dropByteOrderMark("\xEF\xBB\xBFUID,Name"), "UID,Name");
  EXPECT_EQ(files::dropByteOrderMark("UID\xEF\xBB\xBF"), "UID\xEF\xBB\xBF");
  EXPECT_EQ(files::dropByteOrderMark("\xEF\xBB\xBF\xEF\xBB\xBFx"), "\xEF\xBB\xBFx");
  // Two bytes of a mark are not a mark, so the text stays as it is.
  EXPECT_EQ(files::dropByteOrderMark("\xEF\xBB"), "\xEF\xBB");
}

}  // namespace
