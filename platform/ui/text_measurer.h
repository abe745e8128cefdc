#pragma once
// Text measurement through the engine, cached.
//
// The engine measures one line of UTF-8 text and returns the x offset of
// every code-point boundary; the toolkit wraps, aligns and places carets
// from those edges. Results are cached by (text, size, weight) and dropped
// when the system fonts change. UI thread only.

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/app_abi.h"

namespace ui {

struct TextMeasurement {
  float width = 0;
  float height = 0;
  float ascent = 0;
  // x offset of each code-point boundary 0..n (n+1 values).
  std::vector<float> edges;
  // Byte offset of each code-point boundary 0..n (n+1 values).
  std::vector<uint32_t> byteOffsets;
  size_t codePointCount() const { return edges.empty() ? 0 : edges.size() - 1; }
};

class TextMeasurer {
 public:
  explicit TextMeasurer(const TmEngineApi* api, size_t capacity = 4096) : api_(api), capacity_(capacity) {}
  // Valid until the next call (the cache may drop it later).
  const TextMeasurement& measure(std::string_view utf8, float fontSize, int fontWeight);
  void clear();
  // Engine calls made so far (cache misses); tests watch it.
  uint64_t engineCalls() const { return engineCalls_; }

 private:
  struct Entry {
    std::string key;
    TextMeasurement value;
  };
  const TmEngineApi* api_;
  size_t capacity_;
  std::list<Entry> lru_;
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  uint64_t engineCalls_ = 0;
};

}  // namespace ui
