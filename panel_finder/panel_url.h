#pragma once
// The web page of a panel: http://<host>/ built from the address text that
// the panel put in its answer (RFC 3986).
//
// That text comes from the network, from any sender, so it is only ever
// used as the host of an http URL: it cannot bring a user name, a port, a
// path, a query or a fragment of its own, nor another scheme.
//
//  - A text with a colon is an IPv6 address and goes, unchanged, between
//    square brackets; one already in brackets stays as it is.
//  - Any other text is a host name or IPv4 address: ASCII capitals become
//    small letters, characters outside the host's character set are
//    percent-encoded from UTF-8, and escapes (%hh) stay, with upper-case
//    hex digits.
//  - An empty text, one with "/", "?", "#", "@", "[" or "]" (other than the
//    brackets of an IPv6 address), or one with a colon that is no IPv6
//    address (such as "1.2.3.4:8080") gives no URL: InvalidPanelHost.

#include <stdexcept>
#include <string>
#include <string_view>

namespace app {

class InvalidPanelHost : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Throws InvalidPanelHost, whose text names the host and what is wrong.
std::string panelPageUrl(std::string_view host);

// RFC 3986 IPv6address (eight groups, one "::", an IPv4 tail); no zone.
bool isIpv6Address(std::string_view text);

}  // namespace app
