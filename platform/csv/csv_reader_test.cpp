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
  if (auto* t = std::get_if<std::string>(&v)) {
    std::string out = "text \"";
    for (char c : *t) out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
  }
  if (auto* i = std::get_if<int64_t>(&v)) return "int " + std::to_string(*i);
  double d = std::get<double>(v);
  char buf[64];
  std::snprintf(buf, sizeof buf, "double %.17g", d);
  return buf;
}

std::string describe(const std::vector<Row>& rows) {
  std::string out = "[";
  for (const auto& row : rows) {
    out += "[";
    for (size_t i = 0; i < row.size(); ++i) out += (i ? ", " : "") + describe(row[i]);
    out += "]";
  }
  return out + "]";
}

struct Case {
  const char* name;
  std::string input;
  std::vector<Row> rows;
};

TEST(CsvReader, FollowsTheReadingRulesOnEveryCase) {
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"empty text has no rows", "", {}},
      {"CR LF ends rows", "a,b\r\nc,d", {{T("a"), T("b")}, {T("c"), T("d")}}},
      {"a final row end makes no empty row", "a,b\r\n", {{T("a"), T("b")}}},
      {"an empty line at the end is a row with one empty field", "a,b\r\n\r\n", {{T("a"), T("b")}, {T("")}}},
      {"an empty first line is a row with one empty field", "\r\na", {{T("")}, {T("a")}}},
      {"a lone comma gives two empty fields", ",", {{T(""), T("")}}},
      {"a trailing comma gives an empty last field", "a,\r\n", {{T("a"), T("")}}},
      {"LF alone is an ordinary character", "h1,h2\nx,y\n", {{T("h1"), T("h2\nx"), T("y\n")}}},
      {"CR alone is an ordinary character", "a\rb,c", {{T("a\rb"), T("c")}}},
      {"semicolons do not separate", "a;b;c\r\n1;2;3", {{T("a;b;c")}, {T("1;2;3")}}},
      {"quoted field keeps commas and CR LF", "\"a,b\"\r\n\"c\r\nd\"", {{T("a,b")}, {T("c\r\nd")}}},
      {"doubled quote inside quotes is one quote", "\"a\"\"b\"", {{T("a\"b")}}},
      {"quote inside an unquoted field is dropped", "a\"b,c", {{T("ab"), T("c")}}},
      {"text after a closing quote joins the quoted field", "\"ab\"cd,e", {{T("abcd,e")}}},
      {"a closing quote then a lone CR goes on", "\"a\"\rb", {{T("a\rb")}}},
      {"doubled quote at the end of a quoted field", "\"x\"\"\"", {{T("x\"")}}},
      {"an unclosed quote runs to the end", "\"abc,d\r\ne", {{T("abc,d\r\ne")}}},
      {"empty quoted field", "\"\",\"\"", {{T(""), T("")}}},
      {"a quote alone is one empty field", "\"", {{T("")}}},
      {"quoted digits stay text", "\"0012\",\"42\"\r\n\"1e3\"", {{T("0012"), T("42")}, {T("1e3")}}},
      {"leading zeros read as the integer", "0012", {{I(12)}}},
      {"blanks around a number are trimmed for the test only", " 42 ,\t7\t, x ", {{I(42), I(7), T(" x ")}}},
      {"Unicode blanks are trimmed too", "\xC2\xA0" "5\xE3\x80\x80", {{I(5)}}},
      {"signs", "+7,-7,--7,+-7", {{I(7), I(-7), T("--7"), T("+-7")}}},
      {"hexadecimal", "0x1F,0X1f,-0x1F,0x,0xG", {{I(31), I(31), I(-31), T("0x"), T("0xG")}}},
      {"integer limits",
       "9223372036854775807,-9223372036854775808,0x7FFFFFFFFFFFFFFF,-0x8000000000000000",
       {{I(std::numeric_limits<int64_t>::max()), I(std::numeric_limits<int64_t>::min()),
         I(std::numeric_limits<int64_t>::max()), I(std::numeric_limits<int64_t>::min())}}},
      {"decimal beyond int64 becomes a double", "9223372036854775808,12345678901234567890",
       {{D(9223372036854775808.0), D(12345678901234567890.0)}}},
      {"hexadecimal beyond int64 stays text", "0x8000000000000000", {{T("0x8000000000000000")}}},
      {"floating forms", "1e3,1.5,.5,5.,1E+3,-2.5e-3", {{D(1000.0), D(1.5), D(0.5), D(5.0), D(1000.0), D(-0.0025)}}},
      {"not floating forms", "1e,e3,.,1.2.3,1 2,1e3x,0x1p3,inf",
       {{T("1e"), T("e3"), T("."), T("1.2.3"), T("1 2"), T("1e3x"), T("0x1p3"), T("inf")}}},
      {"NaN and Infinity", "NaN,Infinity,-Infinity,+Infinity,nan,infinity",
       {{D(std::nan("")), D(inf), D(-inf), D(inf), T("nan"), T("infinity")}}},
      {"out of range floats go to infinity or zero", "1e400,-1e400,1e-400,5e-324",
       {{D(inf), D(-inf), D(0.0), D(5e-324)}}},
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
      for (size_t f = 0; f < rows[r].size() && f < c.rows[r].size(); ++f) {
        EXPECT_EQ(rows[r][f].index(), c.rows[r][f].index()) << c.name << " row " << r << " field " << f;
      }
    }
  }
}

TEST(CsvReader, GivesTheTextOfANumberForHeaderNames) {
  auto rows = csv::readCsv("UID,1e3,12,0x1F,NaN");
  ASSERT_EQ(rows.size(), 1u);
  std::vector<std::string> names;
  for (const auto& v : rows[0]) names.push_back(csv::textOf(v));
  EXPECT_EQ(names, (std::vector<std::string>{"UID", "1000.0", "12", "31", "NaN"}));
}

}  // namespace
