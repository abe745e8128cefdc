/*
 * Wraps DirectWrite to measure and lay out single lines of UTF-8 text. init creates the shared
 * factory, keeps the locale and candidate family list from TextData, and picks a family; reload
 * fetches the system collection again and repeats the pick. format caches one text format per size
 * and weight pair, and layout builds an unwrapped layout over it. measure turns such a layout into
 * line metrics and per-code-point caret offsets. Before init has set the factory, layout returns
 * null and measure only counts code points.
 */
#include "platform/engine/text_system_dwrite.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/app_abi.h"
#include "platform/engine/utf.h"

using Microsoft::WRL::ComPtr;

namespace engine {
namespace {

std::wstring toWide(std::string_view utf8) {
  const std::u16string s = utf8ToUtf16(utf8);
  return std::wstring(s.begin(), s.end());
}

DWRITE_FONT_WEIGHT clampWeight(int32_t weight) {
  // Non-positive weights mean the regular weight 400; others are clamped into 100 to 900, so 950
  // becomes 900 and 50 becomes 100.
  return static_cast<DWRITE_FONT_WEIGHT>(std::clamp<int32_t>(weight <= 0 ? 400 : weight, 100, 900));
}

// A layout never wraps: the app lays out single lines.
constexpr float kUnboundedWidth = 1.0e6f;

}  // namespace

bool TextSystem::init(const TextData& data, std::string& error) {
  HRESULT hr = DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                   reinterpret_cast<IUnknown**>(factory_.GetAddressOf()));
  if (FAILED(hr)) {
    error = "DirectWrite is not available (DWriteCreateFactory failed, HRESULT " + std::to_string(hr) + ")";
    return false;
  }
  locale_ = toWide(data.locale);
  candidates_.clear();
  for (const auto& family : data.fontFamilies) candidates_.push_back(toWide(family));
  // The collection is fetched here without checking for updates; reload passes TRUE instead.
  if (FAILED(factory_->GetSystemFontCollection(collection_.GetAddressOf(), FALSE)) || !chooseFamily()) {
    error = "no font family is installed";
    return false;
  }
  return true;
}

bool TextSystem::reload() {
  ComPtr<IDWriteFontCollection> collection;
  // The new collection replaces the old one only once it has been fetched. Cached formats are
  // dropped because each was built with the old collection and family.
  if (!factory_ || FAILED(factory_->GetSystemFontCollection(collection.GetAddressOf(), TRUE))) return false;
  collection_ = collection;
  formats_.clear();
  return chooseFamily();
}

bool TextSystem::chooseFamily() {
  for (const auto& candidate : candidates_) {
    UINT32 index = 0;
    BOOL exists = FALSE;
    // Candidates are tried in file order, and the first one the collection contains wins.
    if (SUCCEEDED(collection_->FindFamilyName(candidate.c_str(), &index, &exists)) && exists) {
      family_ = candidate;
      return true;
    }
  }
  // None of the preferred families: any installed one beats invisible text.
  ComPtr<IDWriteFontFamily> family;
  ComPtr<IDWriteLocalizedStrings> names;
  UINT32 length = 0;
  if (collection_->GetFontFamilyCount() == 0 || FAILED(collection_->GetFontFamily(0, family.GetAddressOf())) ||
      FAILED(family->GetFamilyNames(names.GetAddressOf())) || FAILED(names->GetStringLength(0, &length))) {
    return false;
  }
  // GetStringLength excludes the terminator, so the buffer gets one extra unit, which resize then
  // trims.
  std::wstring name(length + 1, L'\0');
  if (FAILED(names->GetString(0, name.data(), length + 1))) return false;
  name.resize(length);
  family_ = name;
  return true;
}

IDWriteTextFormat* TextSystem::format(float fontSize, int32_t fontWeight) {
  // Zero, negative, NaN and infinite sizes all fall back to 14, so they share a single cache
  // entry.
  if (!(fontSize > 0.0f) || !std::isfinite(fontSize)) fontSize = 14.0f;
  const auto key = std::make_pair(fontSize, fontWeight);
  auto it = formats_.find(key);
  if (it != formats_.end()) return it->second.Get();
  ComPtr<IDWriteTextFormat> format;
  if (FAILED(factory_->CreateTextFormat(family_.c_str(), collection_.Get(), clampWeight(fontWeight),
                                        DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STRETCH_NORMAL, fontSize,
                                        locale_.c_str(), format.GetAddressOf()))) {
    return nullptr;
  }
  // No wrapping, together with the very large layout box, keeps every layout on one line.
  format->SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
  return formats_.emplace(key, format).first->second.Get();
}

ComPtr<IDWriteTextLayout> TextSystem::layout(std::string_view utf8, float fontSize, int32_t fontWeight) {
  IDWriteTextFormat* textFormat = factory_ ? format(fontSize, fontWeight) : nullptr;
  if (!textFormat) return nullptr;
  const std::u16string text = utf8ToUtf16(utf8);
  ComPtr<IDWriteTextLayout> result;
  if (FAILED(factory_->CreateTextLayout(reinterpret_cast<const wchar_t*>(text.data()),
                                        static_cast<UINT32>(text.size()), textFormat, kUnboundedWidth,
                                        kUnboundedWidth, result.GetAddressOf()))) {
    return nullptr;
  }
  return result;
}

size_t TextSystem::measure(std::string_view utf8, float fontSize, int32_t fontWeight, TmTextMetrics* metrics,
                           float* edges, size_t edgeCapacity) {
  std::vector<uint32_t> starts;
  const std::u16string text = utf8ToUtf16(utf8, &starts);
  // starts holds one entry per code point plus the end, so even empty text gives one entry and a
  // count of zero.
  const size_t codePoints = starts.size() - 1;
  if (metrics) *metrics = TmTextMetrics{0.0f, 0.0f, 0.0f};
  ComPtr<IDWriteTextLayout> textLayout = layout(utf8, fontSize, fontWeight);
  // When no layout can be built, the metrics stay zeroed and edges is left unwritten, but the
  // code-point count is still returned.
  if (!textLayout) return codePoints;

  DWRITE_TEXT_METRICS textMetrics{};
  DWRITE_LINE_METRICS line{};
  UINT32 lineCount = 0;
  textLayout->GetMetrics(&textMetrics);
  textLayout->GetLineMetrics(&line, 1, &lineCount);
  if (metrics) {
    metrics->width = textMetrics.widthIncludingTrailingWhitespace;
    // Height and ascent come from the first line; with no line, the overall height is used and the
    // ascent is 0.
    metrics->height = lineCount > 0 ? line.height : textMetrics.height;
    metrics->ascent = lineCount > 0 ? line.baseline : 0.0f;
  }
  if (!edges || edgeCapacity == 0) return codePoints;

  // Offset of every UTF-16 boundary from the clusters; the code points of a
  // cluster of several (a ligature, a combining sequence) share its advance
  // evenly, so a caret can still stop between them.
  UINT32 clusterCount = 0;
  textLayout->GetClusterMetrics(nullptr, 0, &clusterCount);
  std::vector<DWRITE_CLUSTER_METRICS> clusters(clusterCount);
  if (clusterCount > 0) textLayout->GetClusterMetrics(clusters.data(), clusterCount, &clusterCount);
  std::vector<float> unitOffset(text.size() + 1, 0.0f);
  std::vector<bool> known(text.size() + 1, false);
  float x = 0.0f;
  size_t unit = 0;
  // Walks the clusters left to right, giving each cluster start the running x. For example, a
  // cluster 20 wide at x = 0 that holds two one-unit code points gives them the offsets 0 and 10.
  for (const auto& cluster : clusters) {
    if (unit < unitOffset.size()) unitOffset[unit] = x, known[unit] = true;
    const size_t end = std::min(unit + cluster.length, text.size());
    // Count code points in the cluster to spread its width.
    size_t firstCp = std::lower_bound(starts.begin(), starts.end(), static_cast<uint32_t>(unit)) - starts.begin();
    size_t endCp = std::lower_bound(starts.begin(), starts.end(), static_cast<uint32_t>(end)) - starts.begin();
    // A cluster that holds no code-point start still counts as one, which keeps the divisor above
    // zero.
    const size_t inside = endCp > firstCp ? endCp - firstCp : 1;
    for (size_t cp = firstCp + 1; cp < endCp; ++cp) {
      unitOffset[starts[cp]] = x + cluster.width * static_cast<float>(cp - firstCp) / static_cast<float>(inside);
      known[starts[cp]] = true;
    }
    x += cluster.width;
    unit = end;
  }
  unitOffset[text.size()] = x;
  known[text.size()] = true;
  const size_t n = std::min(codePoints + 1, edgeCapacity);
  float last = 0.0f;
  // Writes at most edgeCapacity values. A boundary that no cluster marked repeats the last known
  // offset.
  for (size_t i = 0; i < n; ++i) {
    const uint32_t u = starts[i];
    last = known[u] ? unitOffset[u] : last;
    edges[i] = last;
  }
  return codePoints;
}

}  // namespace engine
