/*
 * Tests parseTextData with one well-formed file and a table of broken ones. Each broken file must
 * fail with a message that contains a fragment naming the problem and, where one applies, its
 * line.
 */
#include "platform/engine/text_data.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Appends the size line that makes a body valid, whose number is the body's byte count.
std::string withSize(const std::string& body) { return body + "size " + std::to_string(body.size()) + "\n"; }

TEST(TextData, ReadsLocaleAndFontFamiliesInOrder) {
  TextData data;
  std::string error;
  ASSERT_TRUE(parseTextData(withSize("tolven-text-data 1\nlocale en-US\nfont Segoe UI\nfont Tahoma\n"), data, error))
      << error;
  EXPECT_EQ(data.locale, "en-US");
  EXPECT_EQ(data.fontFamilies, (std::vector<std::string>{"Segoe UI", "Tahoma"}));
}

TEST(TextData, RefusesMalformedFilesNamingTheProblemAndLine) {
  struct Case {
    std::string contents;
    std::string expected;
  };
  const std::string good = "tolven-text-data 1\nlocale en-US\nfont Tahoma\n";
  const Case cases[] = {
      {"", "empty file"},
      {withSize("tolven-text-data 2\nlocale en-US\nfont Tahoma\n"), "line 1: not a text data file"},
      {good, "no size line"},
      {good + "size 3\n", "line 4: size 3 does not match the 44 bytes"},
      {withSize(good).substr(0, withSize(good).size() - 1), "line 4: missing line end"},
      {withSize("tolven-text-data 1\nfont Tahoma\n"), "no locale"},
      {withSize("tolven-text-data 1\nlocale en-US\n"), "no font family"},
      {withSize("tolven-text-data 1\nlocale en-US\ncolour red\nfont Tahoma\n"), "line 3: unknown key \"colour\""},
      {withSize("tolven-text-data 1\nlocale en-US\nlocale de-DE\nfont Tahoma\n"), "line 3: second locale"},
      {withSize(good) + "font Arial\n", "line 5: text after the size line"},
      {withSize("tolven-text-data 1\nlocale en-US\nfont Ta\thoma\n"), "line 3: control character"},
  };
  for (const auto& c : cases) {
    TextData data;
    std::string error;
    EXPECT_FALSE(parseTextData(c.contents, data, error)) << c.contents;
    // Only a fragment is matched, not the whole message, so further detail such as the expected
    // magic may follow it.
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
  }
}

}  // namespace
}  // namespace engine
