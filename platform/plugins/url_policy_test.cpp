/*
 * Tests urlLaunchRefusal in both directions. Accepted URLs must give no refusal, and each refused
 * URL must give a reason that contains an expected fragment, which pins both the wording and the
 * order of the checks.
 */
#include "platform/plugins/url_policy.h"

#include <gtest/gtest.h>

namespace plugins {
namespace {

TEST(UrlPolicy, LaunchesAbsoluteHttpAndHttpsUrlsWithAHost) {
  for (const char* url : {"http://192.168.1.20/", "https://example.org/a?b=c#d", "HTTP://Panel.local/",
                          "http://[fe80::1]/", "http://user@host:8080/x"}) {
    EXPECT_EQ(urlLaunchRefusal(url), std::nullopt) << url;
  }
}

TEST(UrlPolicy, RefusesOtherSchemesPathsAndUnsafeCharacters) {
  struct Case {
    const char* url;
    const char* reason;
  };
  // Reasons are matched as substrings. "C:\\Windows\\notepad.exe" is refused for its backslash at
  // position 2, which shows that character checks run before the scheme check.
  const Case cases[] = {
      {"", "empty URL"},
      {"file:///C:/Windows/notepad.exe", "scheme \"file\" is not launched"},
      {"C:\\Windows\\notepad.exe", "position 2 is not allowed"},
      {"calc.exe", "no scheme"},
      {"ms-settings:display", "scheme \"ms-settings\""},
      {"javascript:alert(1)", "scheme \"javascript\""},
      {"mailto:a@b.c", "scheme \"mailto\""},
      {"http:example.org", "no \"//\" after the scheme"},
      {"http:///path", "no host"},
      {"http://:80/", "no host"},
      {"http://a b/", "character 32 at position 8"},
      {"http://a\"/", "character 34"},
      {"http://a/\n", "character 10"},
      {"http://h\xC3\xBC/", "character 195"},
      {":foo", "no scheme"},
  };
  for (const auto& c : cases) {
    const auto refusal = urlLaunchRefusal(c.url);
    // ASSERT ends the test at the first URL that is wrongly accepted, so *refusal below is never
    // read while empty.
    ASSERT_TRUE(refusal.has_value()) << c.url;
    EXPECT_NE(refusal->find(c.reason), std::string::npos) << c.url << ": " << *refusal;
  }
}

}  // namespace
}  // namespace plugins
