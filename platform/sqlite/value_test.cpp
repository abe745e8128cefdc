// A Value keeps what it was given, whether it lives inside it or on the heap.

#include "platform/sqlite/value.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

using sqlite::Bytes;
using sqlite::Value;

namespace {

// Texts and bytes on both sides of the 14 bytes that fit inside a Value.
std::vector<Value> samples() {
  // Sizes 14 and below stay inline, and 15 and up go to the heap. The 19-byte text has a NUL
  // inside it, which shows the size is kept and not found by scanning for a terminator.
  return {Value(),
          Value(-7),
          Value(2.5),
          Value(""),
          Value(std::string(14, 'a')),
          Value(std::string(15, 'b')),
          Value(std::string("nul\0inside and long", 19)),
          Value(Bytes{}),
          Value(Bytes(14, 0xff)),
          Value(Bytes(40, 0x01))};
}

}  // namespace

TEST(SqliteValue, ShortAndLongValuesSurviveCopyMoveAndAssignment) {
  const std::vector<Value> original = samples();
  for (size_t i = 0; i < original.size(); ++i) {
    const Value& v = original[i];
    Value copy = v;
    EXPECT_EQ(copy, v) << v;
    Value moved = std::move(copy);
    EXPECT_EQ(moved, v) << v;
    // The move constructor leaves its source with the Null kind.
    EXPECT_TRUE(copy.isNull()) << "a moved-from Value is NULL";
    // It starts as a heap text, so each assignment below must release that block before taking the
    // new value.
    Value assigned(std::string(30, 'z'));
    assigned = moved;
    EXPECT_EQ(assigned, v) << v;
    assigned = std::move(moved);
    EXPECT_EQ(assigned, v) << v;
    Value& self = assigned;
    // Goes through the this != &other check; without it, the move assignment would release the
    // block it is about to copy.
    assigned = self;
    EXPECT_EQ(assigned, v) << "assigned to itself: " << v;
  }
}

TEST(SqliteValue, TextsAndBytesKeepEveryByteAndCompareByContentAndType) {
  const std::string longText("nul\0inside and long", 19);
  EXPECT_EQ(Value(longText).text(), longText);
  EXPECT_EQ(Value(std::string(14, 'a')).text(), std::string(14, 'a'));
  const Value blob(Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  EXPECT_EQ(Bytes(blob.bytes().begin(), blob.bytes().end()), (Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  // The types are compared before the content, so the same two bytes do not match across text and
  // bytes.
  EXPECT_NE(Value("ab"), Value(Bytes{'a', 'b'})) << "a text is not bytes";
  EXPECT_NE(Value(1), Value(1.0)) << "an integer is not a real";
  // Both sides are long, so only the stored size tells them apart.
  EXPECT_NE(Value(std::string(15, 'b')), Value(std::string(16, 'b')));
  EXPECT_EQ(Value(std::string(20, 'c')).debugString(), "'" + std::string(20, 'c') + "'");
  EXPECT_THROW(Value(3).text(), std::bad_variant_access);
  EXPECT_THROW(Value("3").integer(), std::bad_variant_access);
}
