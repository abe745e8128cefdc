#pragma once
// Text measurement and layout with DirectWrite, in logical pixels (DIPs).
//
// The font family is the first one of the text data's list that the system
// font collection has; when none exists, the collection's first family, so
// that text is always drawn (DirectWrite draws nothing for a missing family).
// reload() takes up fonts installed or removed since and chooses again.
// Platform thread only.

#include <dwrite.h>
#include <wrl/client.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/text_data.h"

struct TmTextMetrics;

namespace engine {

class TextSystem {
 public:
  // False with `error` set when DirectWrite is unavailable or has no font.
  bool init(const TextData& data, std::string& error);
  bool reload();

  const std::wstring& familyName() const { return family_; }

  // A single-line layout of `text` (UTF-8); null on failure.
  Microsoft::WRL::ComPtr<IDWriteTextLayout> layout(std::string_view utf8, float fontSize, int32_t fontWeight);

  // The app boundary's measureText: metrics of one line and, optionally,
  // the x offset of every code-point boundary. Returns the code-point count.
  size_t measure(std::string_view utf8, float fontSize, int32_t fontWeight, TmTextMetrics* metrics, float* edges,
                 size_t edgeCapacity);

 private:
  bool chooseFamily();
  IDWriteTextFormat* format(float fontSize, int32_t fontWeight);

  Microsoft::WRL::ComPtr<IDWriteFactory> factory_;
  Microsoft::WRL::ComPtr<IDWriteFontCollection> collection_;
  std::vector<std::wstring> candidates_;
  std::wstring locale_;
  std::wstring family_;
  std::map<std::pair<float, int32_t>, Microsoft::WRL::ComPtr<IDWriteTextFormat>> formats_;
};

}  // namespace engine
