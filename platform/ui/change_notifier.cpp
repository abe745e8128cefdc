/*
 * Keeps listeners as shared entries and notifies them from a snapshot. An entry removed
 * mid-notification is flagged and skipped, and a shared `alive_` flag stops the loop if a listener
 * destroys the notifier. `ListenableBuilder`'s state subscribes to the listenable and rebuilds
 * through `setState`.
 */
#include "platform/ui/change_notifier.h"

#include <algorithm>

namespace ui {

// A notification still running holds its own copy of the flag and sees it turn false.
ChangeNotifier::~ChangeNotifier() { *alive_ = false; }

int ChangeNotifier::addListener(std::function<void()> listener) {
  int id = nextId_++;
  entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(listener)}));
  return id;
}

void ChangeNotifier::removeListener(int id) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if ((*it)->id == id) {
      (*it)->removed = true;
      entries_.erase(it);
      return;
    }
  }
}

bool ChangeNotifier::hasListeners() const { return !entries_.empty(); }

void ChangeNotifier::notifyListeners() {
  auto alive = alive_;
  // The copy holds the entries' pointers, so listeners added now are not called this round.
  auto snapshot = entries_;
  for (auto& e : snapshot) {
    // Checked before each call because the previous listener may have destroyed the notifier.
    if (!*alive) return;
    if (!e->removed) e->fn();
  }
}

namespace {
class ListenableBuilderState : public State<ListenableBuilder> {
 public:
  void initState() override { subscribe(); }
  void didUpdateWidget(const ListenableBuilder& old) override {
    // Resubscribes only when the listenable object itself changes.
    if (old.options().listenable != widget().options().listenable) {
      if (old.options().listenable) old.options().listenable->removeListener(id_);
      subscribe();
    }
  }
  void dispose() override {
    if (widget().options().listenable) widget().options().listenable->removeListener(id_);
  }
  WidgetRef build(BuildContext& context) override { return widget().options().builder(context); }

 private:
  void subscribe() {
    if (widget().options().listenable) id_ = widget().options().listenable->addListener([this] { setState(); });
  }
  int id_ = 0;
};
}  // namespace

std::unique_ptr<StateBase> ListenableBuilder::createState() const { return std::make_unique<ListenableBuilderState>(); }

}  // namespace ui
