#include "platform/json/json_parse.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "platform/intl/number_read.h"

namespace json {

namespace {

void appendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A name that appears more than once gives its last value to the place of its
// first; returns how many members are left at the front of the range.
// Sorting the members' places by name finds the repeats with O(n log n)
// comparisons whatever the names are, where checking each new name against
// those before it took quadratic time on a datagram of many members, and a
// hash set could be flooded with names chosen to collide.
size_t mergeRepeatedNames(Member* members, size_t count) {
  if (count < 2) return count;
  std::vector<uint32_t> byName(count);
  std::iota(byName.begin(), byName.end(), 0u);
  std::sort(byName.begin(), byName.end(), [&](uint32_t a, uint32_t b) {
    const int order = members[a].first.compare(members[b].first);
    return order != 0 ? order < 0 : a < b;
  });
  std::vector<bool> repeated(count);
  bool anyRepeated = false;
  for (size_t first = 0; first < count;) {
    size_t end = first + 1;
    while (end < count && members[byName[end]].first == members[byName[first]].first) ++end;
    if (end - first > 1) {
      members[byName[first]].second = std::move(members[byName[end - 1]].second);
      for (size_t k = first + 1; k < end; ++k) repeated[byName[k]] = true;
      anyRepeated = true;
    }
    first = end;
  }
  if (!anyRepeated) return count;
  size_t kept = 0;
  for (size_t k = 0; k < count; ++k) {
    if (repeated[k]) continue;
    if (kept != k) members[kept] = std::move(members[k]);
    ++kept;
  }
  return kept;
}

// The members and items of the objects and arrays still open, one stack
// each: a value waits here until its object or array closes and is then
// moved into a container of its exact size. The stacks keep their storage
// from one decode to the next on the thread (at most one datagram's worth of
// values), so a large object does not grow its storage anew at every
// datagram: such growth lands on fresh pages, and faulting them in cost ten
// times more than the decoding itself.
thread_local std::vector<Member> openMembers;
thread_local std::vector<Value> openItems;

// Drops what an object or array left on its stack, also when decoding fails.
template <typename T>
class StackTop {
 public:
  explicit StackTop(std::vector<T>& stack) : stack_(stack), base_(stack.size()) {}
  ~StackTop() { stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(base_), stack_.end()); }
  StackTop(const StackTop&) = delete;
  StackTop& operator=(const StackTop&) = delete;
  T* begin() { return stack_.data() + base_; }
  size_t size() const { return stack_.size() - base_; }

 private:
  std::vector<T>& stack_;
  size_t base_;
};

class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  Value parseDocument() {
    skipSpace();
    Value value = parseValue(0);
    skipSpace();
    if (i_ != s_.size()) fail("unexpected text after the value");
    return value;
  }

 private:
  [[noreturn]] void fail(const std::string& message) const { throw ParseError(i_, message); }
  bool atEnd() const { return i_ >= s_.size(); }
  char peek() const { return atEnd() ? '\0' : s_[i_]; }

  void skipSpace() {
    while (!atEnd() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }

  void expectWord(std::string_view word) {
    if (s_.substr(i_, word.size()) != word) fail("expected a value");
    i_ += word.size();
  }

  Value parseValue(int depth) {
    if (atEnd()) fail("unexpected end of text, expected a value");
    switch (s_[i_]) {
      case '{': return parseObject(depth + 1);
      case '[': return parseArray(depth + 1);
      case '"': return Value(parseString());
      case 't': expectWord("true"); return Value(true);
      case 'f': expectWord("false"); return Value(false);
      case 'n': expectWord("null"); return Value();
      default:
        if (s_[i_] == '-' || (s_[i_] >= '0' && s_[i_] <= '9')) return parseNumber();
        fail("expected a value");
    }
  }

  Value parseObject(int depth) {
    if (depth > kMaxDepth) fail("nesting too deep");
    ++i_;
    StackTop<Member> members(openMembers);
    skipSpace();
    if (peek() == '}') {
      ++i_;
      return Value(Object());
    }
    for (;;) {
      skipSpace();
      if (peek() != '"') fail("expected a member name");
      std::string name = parseString();
      skipSpace();
      if (peek() != ':') fail("expected ':'");
      ++i_;
      skipSpace();
      Value value = parseValue(depth);
      openMembers.emplace_back(std::move(name), std::move(value));
      skipSpace();
      if (peek() == ',') {
        ++i_;
        continue;
      }
      if (peek() == '}') {
        ++i_;
        const size_t kept = mergeRepeatedNames(members.begin(), members.size());
        return Value(Object(std::make_move_iterator(members.begin()), std::make_move_iterator(members.begin() + kept)));
      }
      fail("expected ',' or '}'");
    }
  }

  Value parseArray(int depth) {
    if (depth > kMaxDepth) fail("nesting too deep");
    ++i_;
    StackTop<Value> items(openItems);
    skipSpace();
    if (peek() == ']') {
      ++i_;
      return Value(Array());
    }
    for (;;) {
      skipSpace();
      Value item = parseValue(depth);
      openItems.push_back(std::move(item));
      skipSpace();
      if (peek() == ',') {
        ++i_;
        continue;
      }
      if (peek() == ']') {
        ++i_;
        return Value(Array(std::make_move_iterator(items.begin()), std::make_move_iterator(items.begin() + items.size())));
      }
      fail("expected ',' or ']'");
    }
  }

  Value parseNumber() {
    size_t start = i_;
    bool negative = peek() == '-';
    if (negative) ++i_;
    if (peek() == '0') {
      ++i_;
    } else if (peek() >= '1' && peek() <= '9') {
      while (peek() >= '0' && peek() <= '9') ++i_;
    } else {
      fail("expected a digit");
    }
    bool integral = true;
    if (peek() == '.') {
      integral = false;
      ++i_;
      if (!(peek() >= '0' && peek() <= '9')) fail("expected a digit after '.'");
      while (peek() >= '0' && peek() <= '9') ++i_;
    }
    if (peek() == 'e' || peek() == 'E') {
      integral = false;
      ++i_;
      if (peek() == '+' || peek() == '-') ++i_;
      if (!(peek() >= '0' && peek() <= '9')) fail("expected a digit in the exponent");
      while (peek() >= '0' && peek() <= '9') ++i_;
    }
    std::string_view text = s_.substr(start, i_ - start);
    if (integral) {
      const uint64_t limit = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
      uint64_t magnitude = 0;
      bool fits = true;
      for (char c : text.substr(negative ? 1 : 0)) {
        uint64_t digit = static_cast<uint64_t>(c - '0');
        if (magnitude > (limit - digit) / 10) {
          fits = false;
          break;
        }
        magnitude = magnitude * 10 + digit;
      }
      if (fits) {
        if (!negative) return Value(static_cast<int64_t>(magnitude));
        return Value(magnitude == (uint64_t(1) << 63) ? INT64_MIN : -static_cast<int64_t>(magnitude));
      }
    }
    return Value(intl::readDecimal(text));
  }

  uint32_t parseHex4() {
    if (s_.size() - i_ < 4) fail("expected four hexadecimal digits");
    uint32_t value = 0;
    for (int k = 0; k < 4; ++k) {
      char c = s_[i_];
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) fail("expected a hexadecimal digit");
      value = value * 16 + static_cast<uint32_t>(digit);
      ++i_;
    }
    return value;
  }

  // One UTF-8 sequence starting at i_, checked for well-formedness.
  void copyUtf8(std::string& out) {
    auto at = [&](size_t k) { return k < s_.size() ? static_cast<unsigned char>(s_[k]) : 0u; };
    unsigned char b = static_cast<unsigned char>(s_[i_]);
    size_t length;
    unsigned lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      fail("invalid UTF-8");
    }
    if (at(i_ + 1) < lo || at(i_ + 1) > hi) fail("invalid UTF-8");
    for (size_t k = 2; k < length; ++k)
      if ((at(i_ + k) & 0xC0) != 0x80) fail("invalid UTF-8");
    out.append(s_.substr(i_, length));
    i_ += length;
  }

  std::string parseString() {
    ++i_;  // opening quote
    std::string out;
    for (;;) {
      if (atEnd()) fail("unterminated string");
      unsigned char c = static_cast<unsigned char>(s_[i_]);
      if (c == '"') {
        ++i_;
        return out;
      }
      if (c < 0x20) fail("control character in a string");
      if (c >= 0x80) {
        copyUtf8(out);
        continue;
      }
      if (c != '\\') {
        size_t end = i_ + 1;  // the whole run of plain characters at once
        while (end < s_.size()) {
          const unsigned char d = static_cast<unsigned char>(s_[end]);
          if (d == '"' || d == '\\' || d < 0x20 || d >= 0x80) break;
          ++end;
        }
        out.append(s_.substr(i_, end - i_));
        i_ = end;
        continue;
      }
      ++i_;
      if (atEnd()) fail("unterminated escape");
      char e = s_[i_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          uint32_t unit = parseHex4();
          if (unit >= 0xD800 && unit <= 0xDBFF && s_.substr(i_, 2) == "\\u") {
            size_t save = i_;
            i_ += 2;
            uint32_t low = parseHex4();
            if (low >= 0xDC00 && low <= 0xDFFF) {
              appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
              break;
            }
            i_ = save;  // the next escape stands on its own
          }
          appendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit);
          break;
        }
        default:
          --i_;
          fail("invalid escape");
      }
    }
  }

  std::string_view s_;
  size_t i_ = 0;
};

}  // namespace

Value parse(std::string_view text) { return Parser(text).parseDocument(); }

std::string latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char b : bytes) appendUtf8(out, static_cast<unsigned char>(b));
  return out;
}

}  // namespace json
