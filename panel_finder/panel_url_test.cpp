/*
 * Parameterized tests for panelPageUrl. One suite checks the exact URL built for each valid host.
 * The other checks that each invalid host throws InvalidPanelHost with the host in double quotes
 * in its message. Each case's name field becomes the test's name.
 */
#include "panel_finder/panel_url.h"

#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

// One case; url stays empty in the invalid-host suite, where only the host is used.
struct UrlCase {
  const char* name;
  std::string host;
  std::string url;
};

class PanelPageUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(PanelPageUrl, IsHttpWithTheNormalisedHostAndTheRootPath) {
  // Compares the whole URL, so the scheme, any brackets and the trailing slash are checked too.
  EXPECT_EQ(panelPageUrl(GetParam().host), GetParam().url);
}

// The cases cover IPv4, host names, bare, full, bracketed and IPv4-tailed IPv6 text, and the
// percent-encoding rules. "TheJsonNullText" checks that the text "null" is kept as an ordinary
// host name.
INSTANTIATE_TEST_SUITE_P(
    Hosts, PanelPageUrl,
    ::testing::Values(
        UrlCase{"Ipv4", "192.168.1.20", "http://192.168.1.20/"},
        UrlCase{"HostNameInSmallLetters", "Door-Panel.LOCAL", "http://door-panel.local/"},
        UrlCase{"Ipv6InBrackets", "fe80::1", "http://[fe80::1]/"},
        UrlCase{"Ipv6KeepsItsLetterCase", "FE80::ABCD:1", "http://[FE80::ABCD:1]/"},
        UrlCase{"FullIpv6", "2001:db8:0:0:0:0:2:1", "http://[2001:db8:0:0:0:0:2:1]/"},
        UrlCase{"Ipv6WithIpv4Tail", "::ffff:192.168.1.20", "http://[::ffff:192.168.1.20]/"},
        UrlCase{"Ipv6AlreadyInBrackets", "[::1]", "http://[::1]/"},
        UrlCase{"BlankIsEncoded", "door panel", "http://door%20panel/"},
        UrlCase{"NonAsciiIsEncodedFromUtf8", "t\xC3\xBCr", "http://t%C3%BCr/"},
        UrlCase{"EscapesStayWithCapitalHexDigits", "a%2fb", "http://a%2Fb/"},
        UrlCase{"LonePercentIsEncoded", "50%", "http://50%25/"},
        UrlCase{"SubDelimitersStay", "a!$&'()*+,;=b", "http://a!$&'()*+,;=b/"},
        UrlCase{"QuoteAndAngleBracketsAreEncoded", "a\"<b>", "http://a%22%3Cb%3E/"},
        UrlCase{"TheJsonNullText", "null", "http://null/"}),
    [](const auto& info) { return std::string(info.param.name); });

class InvalidHost : public ::testing::TestWithParam<UrlCase> {};

TEST_P(InvalidHost, GivesNoUrlAndNamesTheHost) {
  try {
    const std::string url = panelPageUrl(GetParam().host);
    ADD_FAILURE() << "made " << url;
  } catch (const InvalidPanelHost& e) {
    // Looks for the host in quotes, as refuse formats it; for the empty host this means two
    // adjacent quotes.
    EXPECT_NE(std::string(e.what()).find("\"" + GetParam().host + "\""), std::string::npos) << e.what();
  }
}

// The address text comes from the network: none of these may add a user, a
// port, a path, a query or a fragment to the page that a click opens.
INSTANTIATE_TEST_SUITE_P(
    Hosts, InvalidHost,
    ::testing::Values(UrlCase{"Empty", "", ""},
                      UrlCase{"WithPort", "192.168.1.20:8080", ""},
                      UrlCase{"FallbackEntry", "192.168.1.7: hello", ""},
                      UrlCase{"UserInfo", "evil@192.168.1.20", ""},
                      UrlCase{"Path", "192.168.1.20/admin", ""},
                      UrlCase{"Query", "a?b=c", ""},
                      UrlCase{"Fragment", "a#b", ""},
                      UrlCase{"OpenBracketAlone", "[::1", ""},
                      UrlCase{"BracketsAroundNoIpv6", "[a.b]", ""},
                      UrlCase{"BracketInsideAName", "a]b", ""},
                      UrlCase{"TwoGaps", "1::2::3", ""},
                      UrlCase{"NineGroups", "1:2:3:4:5:6:7:8:9", ""},
                      UrlCase{"GroupTooLong", "12345::1", ""},
                      UrlCase{"Ipv4TailWithLeadingZero", "::ffff:01.2.3.4", ""},
                      UrlCase{"Ipv4TailNotLast", "::1.2.3.4:1", ""},
                      UrlCase{"ZoneIndex", "fe80::1%eth0", ""},
                      UrlCase{"SchemeLikeText", "javascript:alert(1)", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
