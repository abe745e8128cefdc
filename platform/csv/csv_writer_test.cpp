/*
 * Tests which fields the writer quotes, how it separates rows, and that fieldSize matches the
 * bytes each field really takes. It also tests that the reader gives back the same texts the
 * writer wrote.
 */
#include "platform/csv/csv_writer.h"

#include <gtest/gtest.h>

#include "platform/csv/csv_reader.h"

namespace {

using csv::Field;
using csv::FieldRow;

Field T(const char* text) { return Field(std::string(text)); }

TEST(CsvWriter, QuotesOnlyFieldsWithCommaQuoteOrLineBreaks) {
  struct Case {
    Field field;
    const char* written;
  } cases[] = {
      {T("plain"), "plain"},
      {T(""), ""},
      {T("  blanks  "), "  blanks  "},
      {T("Smith, John"), "\"Smith, John\""},
      {T("say \"hi\""), "\"say \"\"hi\"\"\""},
      {T("two\nlines"), "\"two\nlines\""},
      {T("cr\rhere"), "\"cr\rhere\""},
      {T("null"), "null"},
      {Field(std::monostate{}), "null"},
      {Field(int64_t(-42)), "-42"},
      {Field(1000.0), "1000.0"},
      {Field(1.5), "1.5"},
      {Field(csv::Bytes{1, 2, 255}), "\"[1, 2, 255]\""},
      {Field(csv::Bytes{7}), "[7]"},
      {Field(csv::Bytes{}), "[]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(csv::writeCsv({FieldRow{c.field}}), c.written) << c.written;
    // For a one-field row the whole output is that field, so its length must equal what fieldSize
    // reserves.
    EXPECT_EQ(csv::fieldSize(csv::textOf(c.field)), std::string(c.written).size()) << "reserved for " << c.written;
  }
}

TEST(CsvWriter, SeparatesRowsByCrLfWithNoneAfterTheLast) {
  // Field() holds no value and is written as null; an empty text leaves nothing between its
  // commas.
  std::vector<FieldRow> rows = {
      {T("UID"), T("Name"), T("Grp"), T("AccTime"), T("Notes"), T("Grp2")},
      {Field(int64_t(12345)), T("Ann"), T("1"), T("x"), Field(), Field()},
      {T("7"), T("Bo, Jr"), T(""), T(""), T("n"), T("g")},
  };
  EXPECT_EQ(csv::writeCsv(rows),
            "UID,Name,Grp,AccTime,Notes,Grp2\r\n"
            "12345,Ann,1,x,null,null\r\n"
            "7,\"Bo, Jr\",,,n,g");
  // A single row gets no CR LF, and no rows give an empty text.
  EXPECT_EQ(csv::writeCsv({rows[0]}), "UID,Name,Grp,AccTime,Notes,Grp2");
  EXPECT_EQ(csv::writeCsv({}), "");
}

TEST(CsvWriter, WritesTextsTheReaderReadsBack) {
  // Each text holds one quoting trigger (comma, quote, CR LF, lone CR, LF), while the empty text
  // and "x" are written bare.
  std::vector<std::string> texts = {"a,b", "q\"uote", "line\r\nbreak", "lone\rcr", "lf\n", "", "x"};
  FieldRow row;
  for (const auto& t : texts) row.push_back(Field(t));
  // Writing two identical rows also checks that the CR LF between rows reads back as a row end.
  auto rows = csv::readCsv(csv::writeCsv({row, row}));
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& r : rows) {
    ASSERT_EQ(r.size(), texts.size());
    // std::get throws if the reader turned a field into a number; none of these texts has a
    // number's form.
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(std::get<std::string>(r[i]), texts[i]);
  }
}

}  // namespace
