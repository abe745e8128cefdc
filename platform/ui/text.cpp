/*
 * Turns a string and a style into laid-out, painted lines of text. Text merges its own style onto
 * the inherited default and builds a RawText. RawText creates or updates a RenderParagraph. The
 * paragraph splits the text at newlines, measures each paragraph, wraps it at spaces to fit the
 * width, and then places each line by its alignment. Painting draws each non-empty line at its
 * position.
 */
#include "platform/ui/text.h"

#include <algorithm>

#include "platform/ui/painting_context.h"
#include "platform/ui/text_measurer.h"

namespace ui {

// Fields left unset get 14 px, normal weight and black; the nearest DefaultTextStyle is merged
// onto that base.
TextStyle DefaultTextStyle::of(BuildContext& context) {
  TextStyle base{14.f, FontWeight::normal(), Colors::black, {}};
  if (auto* d = context.dependOnInheritedWidgetOfExactType<DefaultTextStyle>()) return base.merge(d->style_);
  return base;
}

WidgetRef Text::build(BuildContext& context) const {
  // The widget's own style is merged onto the inherited default before the render object sees it.
  TextStyle resolved = DefaultTextStyle::of(context).merge(o_.style);
  return RawText(data_, resolved, o_.textAlign, o_.softWrap, o_.maxLines);
}

std::unique_ptr<RenderObject> RawText::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderParagraph>(text_, style_, align_, softWrap_, maxLines_);
}

void RawText::updateRenderObject(BuildContext&, RenderObject& r) const {
  static_cast<RenderParagraph&>(r).set(text_, style_, align_, softWrap_, maxLines_);
}

RenderParagraph::RenderParagraph(std::string text, TextStyle resolved, TextAlign align, bool softWrap, int maxLines)
    : text_(std::move(text)), style_(resolved), align_(align), softWrap_(softWrap), maxLines_(maxLines) {}

void RenderParagraph::set(const std::string& text, const TextStyle& resolved, TextAlign align, bool softWrap,
                          int maxLines) {
  // The alignment places the lines, which layout does.
  bool relayout = text != text_ || resolved.fontSize != style_.fontSize || resolved.fontWeight != style_.fontWeight ||
                  resolved.height != style_.height || align != align_ || softWrap != softWrap_ ||
                  maxLines != maxLines_;
  // A colour-only change marks paint alone; any other field change marks layout instead.
  bool repaint = resolved.color != style_.color;
  text_ = text, style_ = resolved, align_ = align, softWrap_ = softWrap, maxLines_ = maxLines;
  if (relayout)
    markNeedsLayout();
  else if (repaint)
    markNeedsPaint();
}

// Measurements depend on the fonts, so layout is redone.
void RenderParagraph::systemFontsDidChange() { markNeedsLayout(); }

namespace {
// edges holds the x position of each code point boundary, and bytes holds the byte offset of each
// boundary in the paragraph; n code points give n+1 of each.
struct Measured {
  std::vector<float> edges;
  std::vector<uint32_t> bytes;
  float height = 0;
};
}  // namespace

void RenderParagraph::performLayout() {
  lines_.clear();
  float fontSize = style_.sizeOr(14);
  int weight = style_.weightOr(400);
  float maxWidth = constraints().maxWidth;
  // Wrapping is off under an unbounded width, even when softWrap is set.
  bool wrap = softWrap_ && maxWidth < kInfinity;
  float y = 0, widest = 0;
  size_t start = 0;
  TextMeasurer* tm = textMeasurer();
  while (true) {
    size_t nl = text_.find('\n', start);
    std::string_view para = std::string_view(text_).substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    Measured m;
    if (tm) {
      const TextMeasurement& r = tm->measure(para, fontSize, weight);
      m.edges = r.edges;
      m.bytes = r.byteOffsets;
      m.height = r.height;
    } else {
      // Without a measurer each paragraph becomes one zero-width line, 1.2 times the font size
      // high, so it never wraps.
      m.height = fontSize * 1.2f;
      m.bytes = {0, static_cast<uint32_t>(para.size())};
      m.edges = {0, 0};
    }
    float lineHeight = m.height * style_.height.value_or(1.f);
    size_t n = m.edges.size() - 1;
    size_t lineStart = 0;
    auto emit = [&](size_t from, size_t to, size_t next, bool wrapped) {
      // Spaces at the end of a wrapped line take no room.
      size_t visibleEnd = to;
      while (wrapped && visibleEnd > from && para[m.bytes[visibleEnd - 1]] == ' ') --visibleEnd;
      TextLine line;
      line.byteStart = static_cast<uint32_t>(start + m.bytes[from]);
      line.byteEnd = static_cast<uint32_t>(start + m.bytes[visibleEnd]);
      line.width = m.edges[visibleEnd] - m.edges[from];
      line.height = lineHeight;
      line.y = y;
      y += lineHeight;
      widest = std::max(widest, line.width);
      lines_.push_back(line);
      lineStart = next;
    };
    if (!wrap || n == 0) {
      emit(0, n, n, false);
    } else {
      size_t lastBreak = 0;  // code point index after a space
      for (size_t i = lineStart; i < n; ++i) {
        // A line breaks when it would pass maxWidth, but it always keeps at least one code point.
        // Example: "ab cd" with 10 px per code point and maxWidth 35 overflows at d's left
        // neighbour c, with the last break after the space. That emits "ab" (the space trimmed,
        // width 20) and continues "cd" from index 3.
        if (m.edges[i + 1] - m.edges[lineStart] > maxWidth && i > lineStart) {
          if (lastBreak > lineStart) {
            emit(lineStart, lastBreak, lastBreak, true);
          } else {
            // With no space on the line it breaks before the overflowing code point.
            emit(lineStart, i, i, true);
          }
          lastBreak = lineStart;
        }
        if (para[m.bytes[i]] == ' ') lastBreak = i + 1;
      }
      // The rest of the paragraph becomes the last line.
      if (lineStart < n || lines_.empty()) emit(lineStart, n, n, false);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  // Lines past maxLines are dropped, and the height is recomputed from the last kept line.
  if (maxLines_ > 0 && lines_.size() > static_cast<size_t>(maxLines_)) {
    lines_.resize(static_cast<size_t>(maxLines_));
    y = lines_.back().y + lines_.back().height;
  }
  // Alignment runs after the box size is set, so centring uses the box width: a 60 px line in a
  // 100 px box gets x 20.
  Size s = constraints().constrain({widest, y});
  setSize(s);
  for (TextLine& l : lines_) {
    switch (align_) {
      case TextAlign::left: l.x = 0; break;
      case TextAlign::center: l.x = (s.width - l.width) / 2; break;
      case TextAlign::right: l.x = s.width - l.width; break;
    }
  }
}

void RenderParagraph::paint(PaintingContext& context, Offset offset) {
  float fontSize = style_.sizeOr(14);
  int weight = style_.weightOr(400);
  Color color = style_.colorOr(Colors::black);
  for (const TextLine& l : lines_) {
    // Empty lines, such as blank paragraphs, keep their height in layout but draw nothing.
    if (l.byteEnd <= l.byteStart) continue;
    context.drawText(std::string_view(text_).substr(l.byteStart, l.byteEnd - l.byteStart), offset + Offset{l.x, l.y},
                     {l.width, l.height}, fontSize, weight, color);
  }
}

}  // namespace ui
