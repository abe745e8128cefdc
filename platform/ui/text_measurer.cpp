/*
 * Measures UTF-8 text through the engine and caches results in a recency-ordered list, with a hash
 * map from each key to its list position. A hit moves its entry to the front. A miss measures the
 * text, inserts the result at the front and drops the back entry once the list passes capacity.
 * clear empties both, as the map's values point into the list.
 */
#include "platform/ui/text_measurer.h"

#include <cstring>

#include "platform/ui/utf8.h"

namespace ui {

const TextMeasurement& TextMeasurer::measure(std::string_view utf8, float fontSize, int fontWeight) {
  std::string key;
  key.reserve(utf8.size() + 12);
  // Size and weight bytes come first at a fixed width, so no text can make the keys of two styles
  // equal.
  key.append(reinterpret_cast<const char*>(&fontSize), sizeof fontSize);
  key.append(reinterpret_cast<const char*>(&fontWeight), sizeof fontWeight);
  key.append(utf8);
  auto found = index_.find(key);
  if (found != index_.end()) {
    lru_.splice(lru_.begin(), lru_, found->second);
    return found->second->value;
  }
  TextMeasurement m;
  m.byteOffsets = utf8::boundaries(utf8);
  size_t n = m.byteOffsets.size() - 1;
  m.edges.assign(n + 1, 0.f);
  if (api_ && api_->measureText) {
    TmTextMetrics metrics{};
    ++engineCalls_;
    size_t got = api_->measureText(api_->engine, utf8.data(), utf8.size(), fontSize, fontWeight, &metrics,
                                   m.edges.data(), m.edges.size());
    m.width = metrics.width;
    m.height = metrics.height;
    m.ascent = metrics.ascent;
    // An engine that counts code points differently: spread what it gave.
    if (got != n && n > 0) {
      // Spread evenly: a width of 30 over n = 3 gives edges 0, 10, 20, 30; the n > 0 check avoids
      // dividing by zero.
      for (size_t i = 0; i <= n; ++i) m.edges[i] = metrics.width * static_cast<float>(i) / static_cast<float>(n);
    }
  } else {
    m.height = fontSize * 1.2f;
    m.ascent = fontSize * 0.95f;
  }
  lru_.push_front(Entry{key, std::move(m)});
  index_[key] = lru_.begin();
  if (lru_.size() > capacity_) {
    index_.erase(lru_.back().key);
    lru_.pop_back();
  }
  return lru_.front().value;
}

void TextMeasurer::clear() {
  lru_.clear();
  index_.clear();
}

}  // namespace ui
