#pragma once
// CSV writer: fields separated by commas, rows by CR LF with nothing after the
// last row; each field written as its text (see textOf in csv_value.h),
// enclosed in double quotes, with inner double quotes doubled, only when the
// text holds a comma, a double quote, a CR or an LF. Everything else is bare,
// even an empty text or one with blanks at its ends.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/csv/csv_value.h"

namespace csv {

std::string writeCsv(const std::vector<FieldRow>& rows);

// One field as it appears in the file.
std::string encodeField(const std::string& text);

// Appends one field as it appears in the file to `out`, without a text of
// its own on the way: a whole file is written into one buffer this way.
void appendField(std::string& out, std::string_view text);
// The number of bytes appendField adds for `text`.
size_t fieldSize(std::string_view text);

}  // namespace csv
