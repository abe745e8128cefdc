#pragma once
// CSV reader: comma between fields, the double quote around quoted fields,
// CR LF as the only row end, numbers recognised, malformed input accepted.
//
//  - Outside quotes, CR LF ends the row and a comma ends the field; a CR or
//    an LF on its own is an ordinary character of the field.
//  - A double quote as a field's first character opens a quoted field, in
//    which commas, CR and LF are ordinary. There a double quote closes the
//    field for the moment and the next character decides: a second double
//    quote is one literal double quote and the field goes on; a comma or
//    CR LF ends the field (and the row); any other character is taken into
//    the text and the field goes on. A quoted field never closed runs to the
//    end of the text.
//  - A double quote inside a field that did not open with one is dropped.
//  - The end of the text ends the last field and row; a text that is empty or
//    ends right after a row end has no further, empty row. An empty line
//    inside the text is a row with one empty field.
//  - A field that ended straight after its closing double quote stays text;
//    any other field becomes a number when parseNumber reads it as one, and
//    otherwise keeps its text as read, white space included.
//
// The input is UTF-8; every delimiter is ASCII, so multi-byte characters pass
// through unchanged.

#include <string_view>
#include <vector>

#include "platform/csv/csv_value.h"

namespace csv {

std::vector<Row> readCsv(std::string_view text);

}  // namespace csv
