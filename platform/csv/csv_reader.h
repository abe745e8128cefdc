#pragma once
// CSV reader: comma between fields, the double quote around quoted fields,
// LF or CR LF as the row end, malformed input accepted.
//
//  - Outside quotes, LF or CR LF ends the row and a comma ends the field; a
//    CR on its own is an ordinary character of the field. A line with
//    nothing on it (at the start, between rows or at the end) is no row.
//  - A double quote as a field's first character opens a quoted field, in
//    which commas, CR and LF are ordinary. There a double quote closes the
//    field for the moment and the next character decides: a second double
//    quote is one literal double quote and the field goes on; a comma, LF or
//    CR LF ends the field (and, for a row end, the row); any other character
//    is taken into the text and the field goes on. A quoted field never
//    closed runs to the end of the text.
//  - A double quote inside a field that did not open with one is dropped.
//  - The end of the text ends the last field and row.
//  - A field that ended straight after its closing double quote stays text;
//    any other field is a number when its text is exactly a number's own
//    text (canonicalNumber), and otherwise its text as read.
//
// The input is UTF-8; every delimiter is ASCII, so multi-byte characters pass
// through unchanged.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/csv/csv_value.h"

namespace csv {

// The fields of a CSV text, compactly: the texts of all fields, quotes
// resolved, in one buffer (the text's own, rewritten in place), and where
// each field and row ends. A file costs about its own size and 8 bytes a
// field.
class Table {
 public:
  size_t rowCount() const { return rowStarts_.size(); }
  size_t fieldCount(size_t row) const { return rowEnd(row) - rowStarts_[row]; }
  // The field's text as read.
  std::string_view text(size_t row, size_t field) const;
  // The field ended straight after its closing double quote.
  bool endedQuoted(size_t row, size_t field) const { return (ends_[rowStarts_[row] + field] & kEndedQuoted) != 0; }
  // A number when the field did not end quoted and its text is exactly a
  // number's own text; otherwise the text.
  Value value(size_t row, size_t field) const;

 private:
  friend class TableBuilder;
  static constexpr uint64_t kEndedQuoted = uint64_t(1) << 63;
  size_t rowEnd(size_t row) const { return row + 1 < rowStarts_.size() ? rowStarts_[row + 1] : ends_.size(); }

  std::string texts_;
  std::vector<uint64_t> ends_;     // per field: end of its text in texts_, kEndedQuoted
  std::vector<size_t> rowStarts_;  // per row: index of its first field in ends_
};

// Takes the text over: a large file is parsed without a second copy of it.
Table readTable(std::string text);

// The same, as rows of values.
std::vector<Row> readCsv(std::string_view text);

}  // namespace csv
