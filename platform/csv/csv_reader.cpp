#include "platform/csv/csv_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/csv/number_parse.h"

namespace csv {

std::string_view Table::text(size_t row, size_t field) const {
  const size_t index = rowStarts_[row] + field;
  const size_t begin = index == 0 ? 0 : static_cast<size_t>(ends_[index - 1] & ~kEndedQuoted);
  const size_t end = static_cast<size_t>(ends_[index] & ~kEndedQuoted);
  return std::string_view(texts_).substr(begin, end - begin);
}

Value Table::value(size_t row, size_t field) const {
  const std::string_view fieldText = text(row, field);
  if (!endedQuoted(row, field))
    if (auto number = canonicalNumber(fieldText)) return *number;
  return Value(std::string(fieldText));
}

// Field texts are never longer than what they were read from, so each is
// written back into the text itself, at or before the place it was read:
// what is still to be read is never overwritten.
class TableBuilder {
 public:
  explicit TableBuilder(std::string text) {
    table_.texts_ = std::move(text);
    s_ = table_.texts_;
    // Every field ends at a comma, at an LF or at the end, and every row at
    // an LF or at the end: enough room, reserved once.
    const size_t lineFeeds = static_cast<size_t>(std::count(s_.begin(), s_.end(), '\n'));
    table_.ends_.reserve(static_cast<size_t>(std::count(s_.begin(), s_.end(), ',')) + lineFeeds + 1);
    table_.rowStarts_.reserve(lineFeeds + 1);
  }

  Table read() {
    const size_t n = s_.size();
    size_t i = 0;
    while (i < n) {
      if (size_t blank = rowEndAt(i)) {  // a line with nothing on it
        i += blank;
        continue;
      }
      table_.rowStarts_.push_back(table_.ends_.size());
      Ending ending;
      do {
        bool endedQuoted = false;
        ending = i < n && s_[i] == '"' ? quoted(i, endedQuoted) : unquoted(i);
        table_.ends_.push_back(written_ | (endedQuoted ? Table::kEndedQuoted : 0));
      } while (ending == Ending::Comma);
    }
    table_.texts_.resize(written_);
    return std::move(table_);
  }

 private:
  enum class Ending { Comma, Row, Text };

  // The length of the row end at `i` (LF or CR LF), or 0.
  size_t rowEndAt(size_t i) const {
    if (s_[i] == '\n') return 1;
    return s_[i] == '\r' && i + 1 < s_.size() && s_[i + 1] == '\n' ? 2 : 0;
  }

  void take(size_t from, size_t to) {
    if (from != written_) std::memmove(table_.texts_.data() + written_, s_.data() + from, to - from);
    written_ += to - from;
  }

  // A field that did not open with a double quote, from `i` (possibly the
  // end of the text, after a last comma); `i` ends past its delimiter.
  Ending unquoted(size_t& i) {
    const size_t n = s_.size();
    size_t from = i;
    for (; i < n; ++i) {
      const char c = s_[i];
      if (c == ',') {
        take(from, i++);
        return Ending::Comma;
      }
      if (c == '"') {  // dropped
        take(from, i);
        from = i + 1;
      } else if (size_t end = c == '\n' || c == '\r' ? rowEndAt(i) : 0) {
        take(from, i);
        i += end;
        return Ending::Row;
      }
    }
    take(from, n);
    return Ending::Text;
  }

  // A field that opened with the double quote at `i`.
  Ending quoted(size_t& i, bool& endedQuoted) {
    const size_t n = s_.size();
    size_t from = ++i;
    size_t search = from;
    for (;;) {
      const size_t quote = s_.find('"', search);
      if (quote == std::string_view::npos) {  // never closed
        take(from, n);
        i = n;
        return Ending::Text;
      }
      take(from, quote);
      i = quote + 1;
      endedQuoted = true;
      if (i == n) return Ending::Text;
      if (s_[i] == ',') {
        ++i;
        return Ending::Comma;
      }
      if (size_t end = rowEndAt(i)) {
        i += end;
        return Ending::Row;
      }
      // A second quote stands for itself, any other character joins the
      // text; either way the quoted field goes on.
      endedQuoted = false;
      from = i;
      search = i + 1;
    }
  }

  Table table_;
  std::string_view s_;  // the text as it was read; its start is rewritten
  size_t written_ = 0;  // end of the field texts written so far
};

Table readTable(std::string text) { return TableBuilder(std::move(text)).read(); }

std::vector<Row> readCsv(std::string_view text) {
  const Table table = readTable(std::string(text));
  std::vector<Row> rows(table.rowCount());
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t f = 0; f < table.fieldCount(r); ++f) rows[r].push_back(table.value(r, f));
  return rows;
}

}  // namespace csv
