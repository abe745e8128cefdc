#include "platform/csv/csv_writer.h"

namespace csv {

std::string encodeField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string writeCsv(const std::vector<FieldRow>& rows) {
  std::string out;
  for (size_t r = 0; r < rows.size(); ++r) {
    if (r) out += "\r\n";
    for (size_t f = 0; f < rows[r].size(); ++f) {
      if (f) out += ',';
      out += encodeField(textOf(rows[r][f]));
    }
  }
  return out;
}

}  // namespace csv
