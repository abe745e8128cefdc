/*
 * Tests the CSV reader against a table of input texts and the rows each must give, then tests that
 * readTable keeps each field's text as written and whether it ended quoted. Rows are compared
 * through a printed form, so a failure shows readable text with CR and LF escaped. A second pass
 * then compares the variant kinds field by field and names the row and field that differ.
 */
#include "platform/csv/csv_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using csv::Row;
using csv::Value;

Value T(const char* text) { return Value(std::string(text)); }
Value I(int64_t v) { return Value(v); }
Value D(double v) { return Value(v); }

// Values compare by kind and content; NaN equals NaN here.
std::string describe(const Value& v) {
  // Texts print in quotes with CR and LF escaped, so a failing case prints on one line and shows
  // which line break the reader kept.
  if (auto* t = std::get_if<std::string>(&v)) {
    std::string out = "text \"";
    for (char c : *t) out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
  }
  if (auto* i = std::get_if<int64_t>(&v)) return "int " + std::to_string(*i);
  // Neither text nor integer, so the value must hold a double.
  double d = std::get<double>(v);
  char buf[64];
  // %.17g prints enough significant digits to tell any two doubles apart, so 0.1 and
  // 0.10000000000000001 compare as different. It also prints -0.0 as "-0", which keeps it apart
  // from 0.0.
  std::snprintf(buf, sizeof buf, "double %.17g", d);
  return buf;
}

std::string describe(const std::vector<Row>& rows) {
  std::string out = "[";
  for (const auto& row : rows) {
    out += "[";
    // Fields are separated by ", " with nothing before the first; each row is wrapped in brackets,
    // e.g. [[text "a", int 1]].
    for (size_t i = 0; i < row.size(); ++i) out += (i ? ", " : "") + describe(row[i]);
    out += "]";
  }
  return out + "]";
}

// One reading case: its name is printed on failure, followed by the input text and the rows
// expected from it.
struct Case {
  const char* name;
  std::string input;
  std::vector<Row> rows;
};

TEST(CsvReader, FollowsTheReadingRulesOnEveryCase) {
  // The cases expect a field to be read as a number only when it did not end inside quotes. For
  // example, "\"0012\"" stays text, while "\"12\"3" gives the integer 123 and "\"ab\"cd,e" gives
  // the single field abcd,e, whose comma does not separate.
  const Case cases[] = {
      {"empty text has no rows", "", {}},
      {"CR LF ends rows", "a,b\r\nc,d", {{T("a"), T("b")}, {T("c"), T("d")}}},
      {"LF alone ends rows as CR LF does", "h1,h2\nx,y\n", {{T("h1"), T("h2")}, {T("x"), T("y")}}},
      {"both row ends in one text", "a\r\nb\nc", {{T("a")}, {T("b")}, {T("c")}}},
      {"a final row end makes no empty row", "a,b\r\n", {{T("a"), T("b")}}},
      {"empty lines are no rows, wherever they are", "\r\n\na\r\n\r\n\nb\n\r\n\n", {{T("a")}, {T("b")}}},
      {"a text of row ends alone has no rows", "\r\n\n\r\n", {}},
      {"a lone comma gives two empty fields", ",", {{T(""), T("")}}},
      {"a trailing comma gives an empty last field", "a,\r\n", {{T("a"), T("")}}},
      {"CR alone is an ordinary character", "a\rb,c\r\r\nd", {{T("a\rb"), T("c\r")}, {T("d")}}},
      {"a line of blanks is a row", "a\n \nb", {{T("a")}, {T(" ")}, {T("b")}}},
      {"semicolons do not separate", "a;b;c\r\n1;2;3", {{T("a;b;c")}, {T("1;2;3")}}},
      {"quoted field keeps commas, LF and CR LF", "\"a,b\"\r\n\"c\r\nd\ne\"", {{T("a,b")}, {T("c\r\nd\ne")}}},
      {"a closing quote then LF ends the row", "\"a\"\nb", {{T("a")}, {T("b")}}},
      {"doubled quote inside quotes is one quote", "\"a\"\"b\"", {{T("a\"b")}}},
      {"quote inside an unquoted field is dropped", "a\"b,c", {{T("ab"), T("c")}}},
      {"text after a closing quote joins the quoted field", "\"ab\"cd,e", {{T("abcd,e")}}},
      {"a closing quote then a lone CR goes on", "\"a\"\rb", {{T("a\rb")}}},
      {"doubled quote at the end of a quoted field", "\"x\"\"\"", {{T("x\"")}}},
      {"doubled quotes one after another", "\"\"\"\"\"\",1", {{T("\"\""), I(1)}}},
      {"an unclosed quote runs to the end", "\"abc,d\r\ne", {{T("abc,d\r\ne")}}},
      {"empty quoted field", "\"\",\"\"", {{T(""), T("")}}},
      {"a quote alone is one empty field", "\"", {{T("")}}},
      {"quoted digits stay text", "\"0012\",\"42\"\r\n\"1.5\"", {{T("0012"), T("42")}, {T("1.5")}}},
      {"integers in their own form", "0,12,-5,9223372036854775807,-9223372036854775808",
       {{I(0), I(12), I(-5), I(std::numeric_limits<int64_t>::max()), I(std::numeric_limits<int64_t>::min())}}},
      {"integers in other forms stay text", "0012,007,-0,-012,+5,--7,0x1F,0X1f,12345678901234567890,9223372036854775808",
       {{T("0012"), T("007"), T("-0"), T("-012"), T("+5"), T("--7"), T("0x1F"), T("0X1f"),
         T("12345678901234567890"), T("9223372036854775808")}}},
      {"blanks around a number keep it text", " 42 ,\t7\t,\xC2\xA0" "5", {{T(" 42 "), T("\t7\t"), T("\xC2\xA0" "5")}}},
      {"floating-point numbers in their own form", "1.5,1000.0,-0.0025,-0.0,0.1,1e+21,1.5e-7,5e-324",
       {{D(1.5), D(1000.0), D(-0.0025), D(-0.0), D(0.1), D(1e21), D(1.5e-7), D(5e-324)}}},
      {"floating-point numbers in other forms stay text", "1e3,1.50,.5,5.,1E+3,1000,0.10,1e21,1e400,1e-400,0x1p3",
       {{T("1e3"), T("1.50"), T(".5"), T("5."), T("1E+3"), I(1000), T("0.10"), T("1e21"), T("1e400"), T("1e-400"),
         T("0x1p3")}}},
      {"NaN and Infinity stay text", "NaN,Infinity,-Infinity,nan,inf", {{T("NaN"), T("Infinity"), T("-Infinity"), T("nan"), T("inf")}}},
      {"multi-byte text passes unchanged", "Zoë,\xE2\x82\xAC", {{T("Zoë"), T("\xE2\x82\xAC")}}},
      {"digits after a closing quote are read as a number", "\"12\"3", {{I(123)}}},
      {"an unclosed quoted number is read as a number", "\"12", {{I(12)}}},
  };
  for (const auto& c : cases) {
    auto rows = csv::readCsv(c.input);
    EXPECT_EQ(describe(rows), describe(c.rows)) << c.name;
    // Kinds must match too: 1000.0 is a double, 12 an integer.
    if (rows.size() != c.rows.size()) continue;
    for (size_t r = 0; r < rows.size(); ++r) {
      // The index is bounded by both row sizes, so rows of different lengths are never read past
      // their ends.
      for (size_t f = 0; f < rows[r].size() && f < c.rows[r].size(); ++f) {
        // index() is the variant alternative: 0 for text, 1 for integer, 2 for double.
        EXPECT_EQ(rows[r][f].index(), c.rows[r][f].index()) << c.name << " row " << r << " field " << f;
      }
    }
  }
}

TEST(CsvReader, KeepsEveryFieldsTextAsWrittenBesideItsValue) {
  // Row 0 has five fields and row 1 has three: a"b, then xy with its stray quote dropped, then an
  // empty field after the trailing comma.
  const csv::Table table = csv::readTable("UID,1e3,12,\"7\",0x1F\n\"a\"\"b\",x\"y,");
  ASSERT_EQ(table.rowCount(), 2u);
  ASSERT_EQ(table.fieldCount(0), 5u);
  ASSERT_EQ(table.fieldCount(1), 3u);
  std::vector<std::string> texts;
  // text() is copied into std::string so that the whole row can be compared at once.
  for (size_t f = 0; f < 5; ++f) texts.push_back(std::string(table.text(0, f)));
  EXPECT_EQ(texts, (std::vector<std::string>{"UID", "1e3", "12", "7", "0x1F"}));
  // An unquoted "12" becomes an integer, while "1e3" and "0x1F" keep only their text.
  EXPECT_EQ(describe(table.value(0, 2)), "int 12");
  EXPECT_TRUE(table.endedQuoted(0, 3));
  // "7" ended quoted, so its value stays text even though it is all digits.
  EXPECT_EQ(describe(table.value(0, 3)), "text \"7\"");
  EXPECT_EQ(table.text(1, 0), "a\"b");
  EXPECT_TRUE(table.endedQuoted(1, 0));
  EXPECT_EQ(table.text(1, 1), "xy");
  EXPECT_FALSE(table.endedQuoted(1, 1));
  EXPECT_EQ(table.text(1, 2), "");
}

}  // namespace
