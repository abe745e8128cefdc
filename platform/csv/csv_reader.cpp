#include "platform/csv/csv_reader.h"

#include "platform/csv/number_parse.h"

namespace csv {

namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::vector<Row> read() {
    size_t n = text_.size();
    size_t i = 0;
    size_t rowBegin = 0;  // where the current row's first character is
    startField(i);
    while (i < n) {
      char c = text_[i];
      if (inQuotes_) {
        if (c != '"') {
          field_ += c;
          ++i;
          continue;
        }
        ++i;  // the closing quote, for the moment
        if (i == n) {
          closedLast_ = true;
          break;
        }
        char next = text_[i];
        if (next == '"') {
          field_ += '"';
          ++i;
        } else if (next == ',') {
          closedLast_ = true;
          endField();
          startField(++i);
        } else if (isRowEnd(i)) {
          closedLast_ = true;
          endField();
          endRow();
          i += 2;
          rowBegin = i;
          startField(i);
        } else {
          field_ += next;
          ++i;
        }
        continue;
      }
      if (c == ',') {
        endField();
        startField(++i);
      } else if (isRowEnd(i)) {
        endField();
        endRow();
        i += 2;
        rowBegin = i;
        startField(i);
      } else {
        if (c != '"') field_ += c;
        ++i;
      }
    }
    if (rowBegin < n) {
      endField();
      endRow();
    }
    return std::move(rows_);
  }

 private:
  bool isRowEnd(size_t i) const { return text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n'; }

  // Opens the field that begins at `i`; a leading double quote makes it quoted.
  void startField(size_t& i) {
    field_.clear();
    closedLast_ = false;
    inQuotes_ = i < text_.size() && text_[i] == '"';
    if (inQuotes_) ++i;
  }

  void endField() {
    if (!closedLast_) {
      if (auto number = parseNumber(field_)) {
        row_.push_back(*number);
        return;
      }
    }
    row_.push_back(Value(std::move(field_)));
  }

  void endRow() { rows_.push_back(std::move(row_)), row_.clear(); }

  std::string_view text_;
  std::vector<Row> rows_;
  Row row_;
  std::string field_;
  bool inQuotes_ = false;
  bool closedLast_ = false;  // the field ended straight after its closing quote
};

}  // namespace

std::vector<Row> readCsv(std::string_view text) { return Reader(text).read(); }

}  // namespace csv
