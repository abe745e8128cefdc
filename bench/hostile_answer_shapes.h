#pragma once
// Datagrams that any host on the LAN can send to the panel finder's port:
// each one as large as a UDP datagram over IPv4 can be (65,507 bytes) and
// shaped to find a decoder's slow road.

#include <string>
#include <vector>

namespace bench {

inline constexpr size_t kLargestDatagram = 65507;

struct Shape {
  const char* name;
  std::string bytes;
};

// Repeats `part(i)` between `head` and `tail`, joined by `separator`, as
// often as fits in one datagram.
template <typename Part>
std::string fill(const std::string& head, Part part, const std::string& separator, const std::string& tail) {
  std::string out = head;
  for (int i = 0;; ++i) {
    std::string next = (i ? separator : std::string()) + part(i);
    if (out.size() + next.size() + tail.size() > kLargestDatagram) break;
    out += next;
  }
  return out + tail;
}

inline std::vector<Shape> hostileShapes() {
  const std::string deepArray = std::string(511, '[') + std::string(511, ']');
  std::string deepObject;
  for (int k = 0; k < 511; ++k) deepObject += "{\"a\":";
  deepObject += "0" + std::string(511, '}');
  const std::string longPrefix(400, 'p');
  return {
      {"distinct members", fill("{", [](int i) { return "\"" + std::to_string(i) + "\":0"; }, ",", "}")},
      {"one member repeated", fill("{", [](int) { return std::string("\"ip\":0"); }, ",", "}")},
      {"names sharing 400 bytes",
       fill("{", [&](int i) { return "\"" + longPrefix + std::to_string(i) + "\":0"; }, ",", "}")},
      {"arrays nested to the limit", fill("[", [&](int) { return deepArray; }, ",", "]")},
      {"objects nested to the limit", fill("[", [&](int) { return deepObject; }, ",", "]")},
      {"one long string", "{\"ip\":\"" + std::string(kLargestDatagram - 17, 'x') + "\",\"name\":0}"},
      {"bytes above 127", "{\"ip\":\"" + std::string(kLargestDatagram - 17, '\xE9') + "\",\"name\":0}"},
      {"escapes", fill("{\"ip\":\"", [](int) { return std::string("\\u00e9\\n\\ud83d\\ude00\\\""); }, "", "\"}")},
      {"many small items", fill("[", [](int) { return std::string("0"); }, ",", "]")},
      {"numbers", fill("[", [](int i) { return "-1.7976931348623157e" + std::to_string(i % 400); }, ",", "]")},
      {"one long number", "[" + std::string(kLargestDatagram - 2, '7') + "]"},
      {"not JSON at the end", std::string(kLargestDatagram - 1, ' ') + "x"},
  };
}

// What a panel answers: about 50 bytes.
inline std::string ordinaryAnswer(int panel, int round) {
  return "{\"ip\":\"192.168.1." + std::to_string(panel) + "\",\"name\":\"Door " + std::to_string(panel) + " #" +
         std::to_string(round) + "\"}";
}

}  // namespace bench
