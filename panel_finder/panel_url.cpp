/*
 * Builds an http URL from network-supplied address text, letting that text supply only the host.
 * panelPageUrl chooses a form from the brackets and colons it sees. Bracketed or colon-holding
 * text must pass isIpv6Address, which rests on split and countPieces. Other text goes through
 * normalizeRegName, which lower-cases, keeps escapes with upper-case digits, percent-encodes the
 * rest and refuses URL delimiters. Each refusal throws InvalidPanelHost via refuse.
 */
#include "panel_finder/panel_url.h"

#include <cctype>
#include <vector>

namespace app {
namespace {

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Always yields at least one part: empty text gives one empty part and "a..b" an empty middle one,
// which both callers then reject.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// dec-octet: 0-255 without leading zeros.
bool isDecOctet(std::string_view text) {
  if (text.empty() || text.size() > 3) return false;
  for (char c : text)
    if (!isDigit(c)) return false;
  if (text.size() > 1 && text[0] == '0') return false;
  // At most three digits reach stoi, so it cannot overflow; "256" passes the digit checks and
  // fails only here.
  return std::stoi(std::string(text)) <= 255;
}

bool isIpv4Address(std::string_view text) {
  const auto parts = split(text, '.');
  if (parts.size() != 4) return false;
  for (auto part : parts)
    if (!isDecOctet(part)) return false;
  return true;
}

// The number of 16-bit pieces in colon-separated groups (an IPv4 tail
// counting two), or -1 when a group is malformed.
int countPieces(std::string_view groups, bool ipv4TailAllowed) {
  if (groups.empty()) return 0;
  const auto parts = split(groups, ':');
  int pieces = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    const auto part = parts[i];
    if (ipv4TailAllowed && i + 1 == parts.size() && part.find('.') != std::string_view::npos) {
      if (!isIpv4Address(part)) return -1;
      pieces += 2;
      continue;
    }
    if (part.empty() || part.size() > 4) return -1;
    for (char c : part)
      if (!isHex(c)) return -1;
    ++pieces;
  }
  return pieces;
}

// RFC 3986 unreserved and sub-delims: what a reg-name holds unencoded.
bool isHostCharacter(unsigned char c) {
  if (std::isalnum(c)) return true;
  switch (c) {
    case '-': case '.': case '_': case '~':
    case '!': case '$': case '&': case '\'': case '(': case ')':
    case '*': case '+': case ',': case ';': case '=':
      return true;
    default:
      return false;
  }
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

void appendEscape(std::string& out, unsigned char byte) {
  out.push_back('%');
  out.push_back(kHexDigits[byte >> 4]);
  out.push_back(kHexDigits[byte & 0xF]);
}

[[noreturn]] void refuse(std::string_view host, const std::string& why) {
  throw InvalidPanelHost("Invalid host \"" + std::string(host) + "\" for the panel's page: " + why);
}

std::string normalizeRegName(std::string_view host) {
  std::string out;
  out.reserve(host.size());
  for (size_t i = 0; i < host.size(); ++i) {
    const auto c = static_cast<unsigned char>(host[i]);
    switch (c) {
      case '/': case '?': case '#': case '@': case '[': case ']':
        refuse(host, std::string("character '") + static_cast<char>(c) + "' at position " + std::to_string(i));
      default:
        break;
    }
    // A '%' with two hex digits is copied with upper-cased digits and skipped over; a lone one, as
    // in "50%", falls to the last branch and becomes "%25".
    if (c == '%' && i + 2 < host.size() && isHex(host[i + 1]) && isHex(host[i + 2])) {
      out.push_back('%');
      out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(host[i + 1]))));
      out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(host[i + 2]))));
      i += 2;
    } else if (c < 0x80 && isHostCharacter(c)) {
      out.push_back(static_cast<char>(std::tolower(c)));
    } else {
      // The text is UTF-8, so encoding its bytes encodes its characters.
      appendEscape(out, c);
    }
  }
  return out;
}

}  // namespace

bool isIpv6Address(std::string_view text) {
  const size_t gap = text.find("::");
  // Without a gap the groups must fill exactly eight pieces.
  if (gap == std::string_view::npos) return countPieces(text, true) == 8;
  if (text.find("::", gap + 1) != std::string_view::npos) return false;
  const auto left = text.substr(0, gap);
  const auto right = text.substr(gap + 2);
  const int leftPieces = countPieces(left, false);
  const int rightPieces = countPieces(right, true);
  // The gap stands for at least one zero piece, so both sides together may hold seven at most;
  // "::1" counts 0 + 1.
  return leftPieces >= 0 && rightPieces >= 0 && leftPieces + rightPieces <= 7;
}

std::string panelPageUrl(std::string_view host) {
  if (host.empty()) refuse(host, "it is empty");
  // Needs brackets at both ends; "[::1" falls to the colon check, where the "[" group fails as
  // hex.
  if (host.front() == '[' && host.back() == ']' && host.size() >= 2) {
    if (!isIpv6Address(host.substr(1, host.size() - 2))) refuse(host, "no IPv6 address between the brackets");
    return "http://" + std::string(host) + "/";
  }
  if (host.find(':') != std::string_view::npos) {
    if (!isIpv6Address(host)) refuse(host, "it holds a colon but is no IPv6 address");
    return "http://[" + std::string(host) + "]/";
  }
  return "http://" + normalizeRegName(host) + "/";
}

}  // namespace app
