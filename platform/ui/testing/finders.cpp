/*
 * Element-tree queries for tests. Each Finder pairs a description with a predicate on an element.
 * evaluate walks the tree depth first, parents before children, and collects the matches, dropping
 * elements that are not painted on screen when skipOffstage_ is set. descendant and ancestor build
 * finders from other finders and test only their predicates, never the onstage check.
 */
#include "platform/ui/testing/finders.h"

#include "platform/ui/render_object.h"
#include "platform/ui/text.h"

namespace ui::testing {

bool isOnstage(Element& e) {
  // An element with no render object below it counts as offstage.
  RenderObject* r = e.renderObjectBelow();
  return r && r->isPaintedOnScreen();
}

std::vector<Element*> Finder::evaluate(Element& root) const {
  std::vector<Element*> out;
  std::function<void(Element&)> walk = [&](Element& e) {
    // Children are visited even when their parent does not match, so nested matches are all found.
    if (match_(e) && (!skipOffstage_ || isOnstage(e))) out.push_back(&e);
    e.visitChildren(walk);
  };
  walk(root);
  return out;
}

namespace find {

Finder text(const std::string& text) {
  return Finder("text \"" + text + "\"", [text](Element& e) {
    // Only Text widgets can match, and only on exact equality of their data.
    auto* t = dynamic_cast<const Text*>(&e.widget());
    return t && t->data() == text;
  });
}

Finder textContaining(const std::string& part) {
  return Finder("text containing \"" + part + "\"", [part](Element& e) {
    auto* t = dynamic_cast<const Text*>(&e.widget());
    return t && t->data().find(part) != std::string::npos;
  });
}

Finder byKey(const Key& key) {
  return Finder("key \"" + key.value() + "\"", [key](Element& e) { return e.widget().key() == key; });
}

Finder byWidgetPredicate(std::function<bool(const Widget&)> predicate, std::string description) {
  return Finder(std::move(description), [predicate](Element& e) { return predicate(e.widget()); });
}

Finder descendant(const Finder& ancestorFinder, const Finder& of) {
  return Finder(of.description() + " inside " + ancestorFinder.description(), [ancestorFinder, of](Element& e) {
    if (!of.matches(e)) return false;
    // Checks only strict ancestors, so the element itself never counts as its own ancestor.
    for (Element* p = e.parent(); p; p = p->parent())
      if (ancestorFinder.matches(*p)) return true;
    return false;
  });
}

Finder ancestor(const Finder& descendantFinder, const Finder& of) {
  return Finder(of.description() + " around " + descendantFinder.description(), [descendantFinder, of](Element& e) {
    if (!of.matches(e)) return false;
    bool found = false;
    std::function<void(Element&)> walk = [&](Element& c) {
      // Once a match is found, the rest of the subtree is skipped. Only strict descendants of e
      // are checked.
      if (found) return;
      if (descendantFinder.matches(c)) found = true;
      c.visitChildren(walk);
    };
    e.visitChildren(walk);
    return found;
  });
}

}  // namespace find
}  // namespace ui::testing
