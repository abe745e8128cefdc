#pragma once
// Which URL texts the URL launcher hands to the system. Only absolute http
// and https URLs with a host are launched: a URL can come from the network
// (a panel's answer), and any other scheme, or a bare path, would let it
// run a program or open a local file. Characters that RFC 3986 never
// allows in a URL (controls, space, quotes, '<', '>', '\', '^', '`', '{',
// '|', '}', non-ASCII bytes) are refused too, so the text cannot be read as
// something else on its way to the browser.

#include <optional>
#include <string>
#include <string_view>

namespace plugins {

// Empty when `url` may be launched; otherwise why not.
std::optional<std::string> urlLaunchRefusal(std::string_view url);

}  // namespace plugins
