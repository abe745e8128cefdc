#pragma once
// Text: one style, wrapped at spaces to the available width (or at code
// points inside a word too long for a line), measured through the engine.
// Unset style fields come from the nearest DefaultTextStyle.

#include <string>
#include <vector>

#include "platform/ui/render_object.h"
#include "platform/ui/text_style.h"
#include "platform/ui/widget.h"

namespace ui {

enum class TextAlign { left, center, right };

// Style defaults for the text below it (the app shell sets the theme's).
class DefaultTextStyle : public InheritedWidget {
 public:
  DefaultTextStyle(TextStyle style, WidgetRef child) : InheritedWidget(std::move(child)), style_(style) {}
  const TextStyle& style() const { return style_; }
  // The style that holds at context, all fields set (14 px, normal, black by default).
  static TextStyle of(BuildContext& context);
  bool updateShouldNotify(const InheritedWidget& old) const override {
    return static_cast<const DefaultTextStyle&>(old).style_ != style_;
  }

 private:
  TextStyle style_;
};

struct TextOptions {
  Key key;
  TextStyle style;
  TextAlign textAlign = TextAlign::left;
  bool softWrap = true;
  int maxLines = 0;  // 0: no limit
};

class Text : public StatelessWidget {
 public:
  explicit Text(std::string data, TextOptions o = {}) : StatelessWidget(o.key), data_(std::move(data)), o_(std::move(o)) {}
  const std::string& data() const { return data_; }
  const TextStyle& style() const { return o_.style; }
  WidgetRef build(BuildContext& context) const override;

 private:
  std::string data_;
  TextOptions o_;
};

struct TextLine {
  uint32_t byteStart = 0, byteEnd = 0;  // into the text
  float x = 0, y = 0, width = 0, height = 0;
};

class RenderParagraph : public RenderBox {
 public:
  RenderParagraph(std::string text, TextStyle resolved, TextAlign align, bool softWrap, int maxLines);
  void set(const std::string& text, const TextStyle& resolved, TextAlign align, bool softWrap, int maxLines);
  const std::string& text() const { return text_; }
  const TextStyle& style() const { return style_; }
  const std::vector<TextLine>& lines() const { return lines_; }
  void paint(PaintingContext& context, Offset offset) override;
  // Text takes hits in its box.
  bool hitTestSelf(Offset) override { return true; }
  void systemFontsDidChange() override;
  std::string debugName() const override { return "RenderParagraph"; }

 protected:
  void performLayout() override;

 private:
  std::string text_;
  TextStyle style_;
  TextAlign align_;
  bool softWrap_;
  int maxLines_;
  std::vector<TextLine> lines_;
};

// The leaf behind Text, with its style resolved.
class RawText : public LeafRenderObjectWidget {
 public:
  RawText(std::string text, TextStyle resolved, TextAlign align, bool softWrap, int maxLines)
      : text_(std::move(text)), style_(resolved), align_(align), softWrap_(softWrap), maxLines_(maxLines) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override;
  void updateRenderObject(BuildContext&, RenderObject& r) const override;

 private:
  std::string text_;
  TextStyle style_;
  TextAlign align_;
  bool softWrap_;
  int maxLines_;
};

}  // namespace ui
