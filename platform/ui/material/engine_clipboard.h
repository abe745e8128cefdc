#pragma once
// The system clipboard through the engine of the running binding.

#include "platform/ui/material/text_editing_input.h"

namespace ui {

class EngineClipboard final : public TextClipboard {
 public:
  std::string getText() override;
  void setText(std::string_view text) override;
};

}  // namespace ui
