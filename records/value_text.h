#pragma once
// The text form in which the records screen shows and hands on the values of
// the record list: a text unchanged, an integer as its decimal digits, NULL
// and a column the row lacks as "null", a real in its shortest round-trip
// form with a fraction part ("1000.0"), bytes as "[1, 2, 3]". It is the same
// text the CSV export writes, so both take it from the CSV writer's textOf.

#include <string>
#include <string_view>

#include "platform/csv/csv_value.h"
#include "platform/sqlite/record.h"
#include "platform/sqlite/value.h"

namespace app {

// The CSV field of a value; no value (null) is the missing field.
csv::Field fieldOf(const sqlite::Value* value);

std::string textOf(const sqlite::Value& value);

// The text form of the record's column of exactly that name ("null" when the
// record has no such column).
std::string columnText(const sqlite::Record& record, std::string_view column);

}  // namespace app
