/*
 * Decides whether a URL text may be launched. It refuses empty text and any byte outside the
 * allowed set first, then requires an http or https scheme (compared in lower case) and "//" after
 * it, and finally a host that is not empty. The first check that fails names the refusal.
 */
#include "platform/plugins/url_policy.h"

#include <cctype>

namespace plugins {
namespace {

bool allowedInUrl(unsigned char c) {
  // Bytes up to 0x20 cover the controls and the space. 0x7F and above cover DEL and every
  // non-ASCII byte, so multibyte text is refused at its first byte.
  if (c <= 0x20 || c >= 0x7F) return false;
  switch (c) {
    case '"':
    case '<':
    case '>':
    case '\\':
    case '^':
    case '`':
    case '{':
    case '|':
    case '}':
      return false;
    default:
      return true;
  }
}

}  // namespace

std::optional<std::string> urlLaunchRefusal(std::string_view url) {
  if (url.empty()) return "empty URL";
  for (size_t i = 0; i < url.size(); ++i) {
    if (!allowedInUrl(static_cast<unsigned char>(url[i]))) {
      return "character " + std::to_string(static_cast<unsigned char>(url[i])) + " at position " + std::to_string(i) +
             " is not allowed in a URL";
    }
  }
  const size_t colon = url.find(':');
  // colon == 0 covers texts such as ":foo", which have no scheme text before the colon.
  if (colon == std::string_view::npos || colon == 0) return "not an absolute URL (no scheme)";
  std::string scheme;
  for (char c : url.substr(0, colon)) scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (scheme != "http" && scheme != "https") {
    return "scheme \"" + scheme + "\" is not launched (only http and https)";
  }
  // Passing this check guarantees that colon + 3 below lies within the text.
  if (url.substr(colon + 1, 2) != "//") return "no \"//\" after the scheme";
  const std::string_view rest = url.substr(colon + 3);
  const size_t authorityEnd = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, authorityEnd);
  // Everything up to the last '@' counts as user info and is dropped before the host is checked.
  const size_t at = authority.rfind('@');
  const std::string_view hostPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
  if (hostPort.empty() || hostPort.front() == ':') return "no host";
  return std::nullopt;
}

}  // namespace plugins
