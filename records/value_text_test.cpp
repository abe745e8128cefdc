/*
 * Checks the text form of each SQLite value kind, and of column lookup by name.
 */
#include "records/value_text.h"

#include <gtest/gtest.h>

namespace app {
namespace {

struct Case {
  const char* what;
  sqlite::Value value;
  const char* text;
};

TEST(ValueText, EachKindOfValueHasOneTextForm) {
  // The negative integer is one past 2^53 in magnitude, so an exact result shows it was not passed
  // through a double.
  const Case cases[] = {
      {"text unchanged", sqlite::Value("  Smith, John "), "  Smith, John "},
      {"empty text", sqlite::Value(""), ""},
      {"integer", sqlite::Value(42), "42"},
      {"negative integer", sqlite::Value(int64_t{-9007199254740993}), "-9007199254740993"},
      {"NULL", sqlite::Value(nullptr), "null"},
      {"whole real keeps a fraction part", sqlite::Value(1000.0), "1000.0"},
      {"real in shortest form", sqlite::Value(0.1), "0.1"},
      {"bytes", sqlite::Value(sqlite::Bytes{1, 2, 255}), "[1, 2, 255]"},
      {"no bytes", sqlite::Value(sqlite::Bytes{}), "[]"},
  };
  for (const Case& c : cases) EXPECT_EQ(textOf(c.value), c.text) << c.what;
}

TEST(ValueText, AColumnTheRecordLacksReadsNullAndLookupKeepsCase) {
  // Lookup is exact: "uid" is found, while "UID" is a lacking column and reads "null", the same
  // text as a NULL value.
  sqlite::Record record{{"uid", sqlite::Value("7")}, {"Name", sqlite::Value(nullptr)}};
  EXPECT_EQ(columnText(record, "UID"), "null");
  EXPECT_EQ(columnText(record, "uid"), "7");
  EXPECT_EQ(columnText(record, "Name"), "null");
}

}  // namespace
}  // namespace app
