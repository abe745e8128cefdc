#include "platform/csv/csv_reader.h"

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

class TableBuilder {
 public:
  explicit TableBuilder(std::string_view text) : s_(text) {
    // Field texts never add characters, so this is the most they need.
    table_.texts_.reserve(text.size());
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
        table_.ends_.push_back(table_.texts_.size() | (endedQuoted ? Table::kEndedQuoted : 0));
      } while (ending == Ending::Comma);
    }
    return std::move(table_);
  }

 private:
  enum class Ending { Comma, Row, Text };

  // The length of the row end at `i` (LF or CR LF), or 0.
  size_t rowEndAt(size_t i) const {
    if (s_[i] == '\n') return 1;
    return s_[i] == '\r' && i + 1 < s_.size() && s_[i + 1] == '\n' ? 2 : 0;
  }

  void take(size_t from, size_t to) { table_.texts_.append(s_.data() + from, to - from); }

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

  std::string_view s_;
  Table table_;
};

Table readTable(std::string_view text) { return TableBuilder(text).read(); }

std::vector<Row> readCsv(std::string_view text) {
  const Table table = readTable(text);
  std::vector<Row> rows(table.rowCount());
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t f = 0; f < table.fieldCount(r); ++f) rows[r].push_back(table.value(r, f));
  return rows;
}

}  // namespace csv
