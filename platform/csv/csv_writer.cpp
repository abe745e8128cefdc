/*
 * Writes rows as CSV: writeCsv puts CR LF between rows and commas between fields, then hands each
 * field's text to appendField. appendField quotes a field only when needsQuotes finds a comma,
 * double quote, CR or LF, and it doubles each inner quote. fieldSize predicts exactly how many
 * bytes appendField adds, so encodeField can reserve its buffer once.
 */
#include "platform/csv/csv_writer.h"

#include <algorithm>

namespace csv {

namespace {

bool needsQuotes(std::string_view text) { return text.find_first_of(",\"\r\n") != std::string_view::npos; }

}  // namespace

size_t fieldSize(std::string_view text) {
  if (!needsQuotes(text)) return text.size();
  // This adds the two enclosing quotes plus one extra byte per inner quote: say "hi" has 8 bytes
  // and 2 quotes, giving 8 + 2 + 2 = 12.
  return text.size() + 2 + static_cast<size_t>(std::count(text.begin(), text.end(), '"'));
}

void appendField(std::string& out, std::string_view text) {
  if (!needsQuotes(text)) {
    out.append(text);
    return;
  }
  out += '"';
  // Each pass copies the text up to and including the next quote and then adds a second quote,
  // until no quote is left.
  for (size_t from = 0;;) {
    const size_t quote = text.find('"', from);
    if (quote == std::string_view::npos) {
      out.append(text.substr(from));
      break;
    }
    out.append(text.substr(from, quote + 1 - from));
    out += '"';
    from = quote + 1;
  }
  out += '"';
}

std::string encodeField(const std::string& text) {
  std::string out;
  out.reserve(fieldSize(text));
  appendField(out, text);
  return out;
}

std::string writeCsv(const std::vector<FieldRow>& rows) {
  std::string out;
  for (size_t r = 0; r < rows.size(); ++r) {
    // A separator goes before every row except the first, so nothing follows the last row.
    if (r) out += "\r\n";
    for (size_t f = 0; f < rows[r].size(); ++f) {
      if (f) out += ',';
      appendField(out, textOf(rows[r][f]));
    }
  }
  return out;
}

}  // namespace csv
