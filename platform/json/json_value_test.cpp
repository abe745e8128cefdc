/*
 * Checks that json::textOf gives the expected text for each kind of member found in a parsed
 * object. Checks that find gives nothing on a value that is no object. Checks that serialize
 * escapes control characters and writes a non-finite number as null.
 */
#include "platform/json/json_value.h"

#include <gtest/gtest.h>

#include "platform/json/json_parse.h"

namespace {

TEST(JsonText, GivesTheTextOfEachKindOfMember) {
  json::Value answer = json::parse(R"({
    "s": "Door \"A\"", "n": null, "t": true, "f": false, "i": 7, "neg": -42,
    "d": 1.5, "e": 1e3, "arr": [1, "a", null], "obj": {"k": "v"}, "empty": ""
  })");
  struct Case {
    const char* member;
    const char* text;
  } cases[] = {
      {"s", "Door \"A\""}, {"n", "null"},     {"t", "true"},          {"f", "false"},
      {"i", "7"},         {"neg", "-42"},    {"d", "1.5"},           {"e", "1000.0"},
      {"arr", "[1,\"a\",null]"}, {"obj", "{\"k\":\"v\"}"}, {"missing", "null"}, {"empty", ""},
  };
  // An absent member gives "null", the same as a member holding null. "e" shows that a number
  // written 1e3 comes back as 1000.0.
  for (const auto& c : cases) EXPECT_EQ(json::textOf(answer.find(c.member)), c.text) << c.member;
}

TEST(JsonText, FindsNothingInAValueThatIsNoObject) {
  EXPECT_EQ(json::parse("[1]").find("ip"), nullptr);
  EXPECT_EQ(json::textOf(json::parse("\"x\"").find("ip")), "null");
}

TEST(JsonSerialize, EscapesControlCharactersAndWritesNonFiniteAsNull) {
  json::Value v(json::Array{json::Value(std::string("a\x01" "b")), json::Value(1.0 / 0.0)});
  EXPECT_EQ(json::serialize(v), "[\"a\\u0001b\",null]");
  // A round trip through serialize and parse keeps both the control character and the escaped
  // quote.
  EXPECT_EQ(json::parse(json::serialize(json::parse(R"({"q":"\u001f\"x"})"))), json::parse(R"({"q":"\u001f\"x"})"));
}

}  // namespace
