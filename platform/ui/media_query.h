#pragma once
// The view's metrics for the widgets below (the binding puts one at the root).

#include "platform/ui/geometry.h"
#include "platform/ui/widget.h"

namespace ui {

struct MediaQueryData {
  Size size;
  float devicePixelRatio = 1;
  bool operator==(const MediaQueryData&) const = default;
};

class MediaQuery : public InheritedWidget {
 public:
  MediaQuery(MediaQueryData data, WidgetRef child) : InheritedWidget(std::move(child)), data_(data) {}
  const MediaQueryData& data() const { return data_; }
  static MediaQueryData of(BuildContext& context) {
    auto* m = context.dependOnInheritedWidgetOfExactType<MediaQuery>();
    return m ? m->data_ : MediaQueryData{};
  }
  bool updateShouldNotify(const InheritedWidget& old) const override {
    return !(static_cast<const MediaQuery&>(old).data_ == data_);
  }

 private:
  MediaQueryData data_;
};

}  // namespace ui
