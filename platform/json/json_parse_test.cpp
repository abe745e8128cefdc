/*
 * Exercises json::parse by serializing what it decodes and comparing the result with compact
 * expected text. It also covers repeated member names, the choice between integer and double, the
 * byte offset reported for invalid text, the nesting limit, and latin1ToUtf8. Because of this
 * round trip, cases also depend on json::serialize and intl's number text.
 */
#include "platform/json/json_parse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(JsonParse, DecodesEveryKindOfValue) {
  struct Case {
    std::string input;
    // This is serialize's output: blanks vanish, "-0" becomes the integer 0, exponent numbers
    // print as doubles with a fraction part, and "\/" comes back as "/".
    std::string compact;
  } cases[] = {
      {R"({"ip":"192.168.1.20","name":"Door 1"})", R"({"ip":"192.168.1.20","name":"Door 1"})"},
      {" \t\r\n{ \"a\" : [ 1 , -2 , 3.5 , true , false , null ] } \r\n", R"({"a":[1,-2,3.5,true,false,null]})"},
      {"[]", "[]"},
      {"{}", "{}"},
      {"\"just a string\"", "\"just a string\""},
      {"0", "0"},
      {"-0", "0"},
      {"7", "7"},
      {"1e3", "1000.0"},
      {"1E-2", "0.01"},
      {"-1.25e+2", "-125.0"},
      {"9223372036854775807", "9223372036854775807"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"9223372036854775808", "9223372036854776000.0"},
      {R"("esc \" \\ \/ \b \f \n \r \t")", R"("esc \" \\ / \b \f \n \r \t")"},
      {R"("\u00e9\u20AC")", "\"\xC3\xA9\xE2\x82\xAC\""},
      {R"("\ud83d\ude00")", "\"\xF0\x9F\x98\x80\""},
      {R"("lone \ud83d and \ude00")", "\"lone \xEF\xBF\xBD and \xEF\xBF\xBD\""},
      {R"("high then escape \ud83d\n")", "\"high then escape \xEF\xBF\xBD\\n\""},
      {"\"raw Zo\xC3\xAB \xF0\x9F\x98\x80\"", "\"raw Zo\xC3\xAB \xF0\x9F\x98\x80\""},
      {R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
      {R"({"b":1,"a":2,"b":3,"c":4,"a":5,"b":6})", R"({"b":6,"a":5,"c":4})"},
      {R"({"a":1,"a":2,"a":3})", R"({"a":3})"},
      {R"({"":1,"a":2,"":3})", R"({"":3,"a":2})"},
      {R"({"x":{"y":1,"y":2},"z":[{"y":1,"y":2}],"x":0})", R"({"x":0,"z":[{"y":2}]})"},
      {R"([{"x":[[]]}])", R"([{"x":[[]]}])"},
  };
  for (const auto& c : cases) {
    // An exception fails only its own case, reports the input, and lets the loop continue.
    try {
      EXPECT_EQ(json::serialize(json::parse(c.input)), c.compact) << c.input;
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.input << ": " << e.what();
    }
  }
}

TEST(JsonParse, AManyTimesRepeatedNameKeepsItsFirstPlaceAndItsLastValue) {
  // 3,000 members under 700 names, each name first seen in a scattered order.
  std::string text = "{";
  std::vector<std::pair<std::string, int>> expected;
  for (int i = 0; i < 3000; ++i) {
    // 7919 and 700 share no factor, so i from 0 to 699 reaches each of the 700 names once in a
    // scrambled order, and later i repeat them.
    const std::string name = "member " + std::to_string(i * 7919 % 700);
    text += (i ? "," : "") + ("\"" + name + "\":") + std::to_string(i);
    // The expected list comes from a plain quadratic search that keeps each name's first position
    // and overwrites its value.
    auto place = std::find_if(expected.begin(), expected.end(), [&](const auto& m) { return m.first == name; });
    if (place == expected.end()) expected.emplace_back(name, i);
    else place->second = i;
  }
  const json::Object members = json::parse(text + "}").asObject();
  ASSERT_EQ(members.size(), expected.size());
  for (size_t k = 0; k < members.size(); ++k) {
    EXPECT_EQ(members[k].first, expected[k].first) << k;
    EXPECT_EQ(members[k].second.asInteger(), expected[k].second) << k;
  }
}

TEST(JsonParse, KeepsNumbersAsIntegersOnlyWhenTheyFit) {
  EXPECT_TRUE(json::parse("42").isInteger());
  EXPECT_TRUE(json::parse("42.0").isNumber());
  EXPECT_TRUE(json::parse("4e1").isNumber());
  // Twenty digits exceed INT64_MAX, so the number becomes a double even without a fraction.
  EXPECT_TRUE(json::parse("99999999999999999999").isNumber());
  EXPECT_TRUE(std::isinf(json::parse("1e400").asNumber()));
  // The text underflows to -0.0, which compares equal to 0.0.
  EXPECT_EQ(json::parse("-1e-400").asNumber(), 0.0);
}

TEST(JsonParse, RefusesInvalidTextAndSaysWhere) {
  struct Case {
    std::string input;
    // The offset is the first offending byte, or the end of text when more was expected. For
    // example, "   " gives 3. "01" gives 1 because the 0 is a complete number and the 1 is
    // trailing text.
    size_t offset;
  } cases[] = {
      {"", 0},
      {"   ", 3},
      {std::string("{\"ip\":\"1.2.3.4\"}\0", 17), 16},
      {"{} {}", 3},
      {"hello", 0},
      {"{\"a\":1,}", 7},
      {"[1,]", 3},
      {"[1 2]", 3},
      {"{'a':1}", 1},
      {"{\"a\" 1}", 5},
      {"{a:1}", 1},
      {"01", 1},
      {"+1", 0},
      {"1.", 2},
      {".5", 0},
      {"1e", 2},
      {"-", 1},
      {"NaN", 0},
      {"Infinity", 0},
      {"tru", 0},
      {"nul", 0},
      {"\"unterminated", 13},
      {"\"tab\tinside\"", 4},
      {"\"bad \\x escape\"", 6},
      {"\"\\u12G4\"", 5},
      {"\"bad utf8 \xC3(\"", 10},
      {"\"surrogate in utf8 \xED\xA0\x80\"", 19},
      {"[", 1},
      {"{\"a\":", 5},
  };
  for (const auto& c : cases) {
    try {
      json::parse(c.input);
      ADD_FAILURE() << "accepted: " << c.input;
    } catch (const json::ParseError& e) {
      // Only ParseError is caught; any other exception fails the test.
      EXPECT_EQ(e.offset(), c.offset) << c.input << ": " << e.what();
    }
  }
}

TEST(JsonParse, RefusesNestingBeyondTheLimitWithoutCrashing) {
  // kMaxDepth brackets reach depth 512 exactly, the deepest allowed; one more pair must throw.
  std::string deepest = std::string(json::kMaxDepth, '[') + std::string(json::kMaxDepth, ']');
  EXPECT_NO_THROW(json::parse(deepest));
  std::string tooDeep = "[" + deepest + "]";
  EXPECT_THROW(json::parse(tooDeep), json::ParseError);
  // A long run of '[' must stop at the depth limit instead of recursing 65507 levels.
  EXPECT_THROW(json::parse(std::string(65507, '[')), json::ParseError);  // the largest datagram
  std::string deepObjects;
  for (int i = 0; i < 10000; ++i) deepObjects += "{\"a\":";
  EXPECT_THROW(json::parse(deepObjects), json::ParseError);
}

TEST(Latin1, MakesOneCharacterPerByte) {
  EXPECT_EQ(json::latin1ToUtf8("pannel?"), "pannel?");
  // As UTF-8, "\xC3\xA9" is é, but as Latin-1 it is two characters, and each is re-encoded as two
  // bytes.
  EXPECT_EQ(json::latin1ToUtf8("\xC3\xA9"), "\xC3\x83\xC2\xA9");
  EXPECT_EQ(json::latin1ToUtf8(std::string("\0\x7F\x80\xFF", 4)), std::string("\0\x7F\xC2\x80\xC3\xBF", 6));
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // The 128 ASCII bytes stay one byte each, and the 128 high bytes become two each.
  EXPECT_EQ(json::latin1ToUtf8(all).size(), 128u + 2 * 128u);
}

TEST(Latin1, LetsTheDecoderReadUtf8BytesAsTwoCharacters) {
  json::Value answer = json::parse(json::latin1ToUtf8("{\"ip\":\"10.0.0.5\",\"name\":\"Caf\xC3\xA9\"}"));
  EXPECT_EQ(json::textOf(answer.find("name")), "Caf\xC3\x83\xC2\xA9");  // U+00C3 U+00A9, not U+00E9
}

}  // namespace
