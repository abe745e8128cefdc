#pragma once
// Finders: which elements a test means. They match on the element tree and,
// by default, skip what is not painted (pages under a covering page,
// children a lazy list has not built).

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/ui/element.h"
#include "platform/ui/key.h"

namespace ui::testing {

class Finder {
 public:
  Finder(std::string description, std::function<bool(Element&)> match, bool skipOffstage = true)
      : description_(std::move(description)), match_(std::move(match)), skipOffstage_(skipOffstage) {}
  const std::string& description() const { return description_; }
  // Matching elements under root, in tree order.
  std::vector<Element*> evaluate(Element& root) const;
  // The same finder, also matching what is not painted.
  Finder includingOffstage() const { return Finder(description_ + " (offstage too)", match_, false); }
  bool matches(Element& e) const { return match_(e); }

 private:
  std::string description_;
  std::function<bool(Element&)> match_;
  bool skipOffstage_;
};

// Whether an element's render object is attached and painted.
bool isOnstage(Element& e);

namespace find {
// Text widgets whose text is exactly `text`.
Finder text(const std::string& text);
Finder textContaining(const std::string& part);
// Widgets of exactly type W.
template <class W>
Finder byType() {
  return Finder("type " + prettyTypeName(typeid(W)), [](Element& e) { return typeid(e.widget()) == typeid(W); });
}
Finder byKey(const Key& key);
Finder byWidgetPredicate(std::function<bool(const Widget&)> predicate, std::string description);
// Elements matching `of` that have an ancestor matching `ancestor`.
Finder descendant(const Finder& ancestor, const Finder& of);
// Elements matching `of` that are ancestors of an element matching `descendant`.
Finder ancestor(const Finder& descendant, const Finder& of);
}  // namespace find

}  // namespace ui::testing
