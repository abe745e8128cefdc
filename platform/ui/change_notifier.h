#pragma once
// Listenables: objects that tell listeners they changed (controllers,
// animations, focus nodes). Listeners may add or remove listeners, or the
// notifier's owner may drop it, while a notification runs: a listener
// removed during a notification is not called afterwards. UI thread only.

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/widget.h"

namespace ui {

class Listenable {
 public:
  virtual ~Listenable() = default;
  virtual int addListener(std::function<void()> listener) = 0;
  virtual void removeListener(int id) = 0;
};

class ChangeNotifier : public Listenable {
 public:
  ChangeNotifier() = default;
  ChangeNotifier(const ChangeNotifier&) = delete;
  ChangeNotifier& operator=(const ChangeNotifier&) = delete;
  ~ChangeNotifier() override;
  int addListener(std::function<void()> listener) override;
  void removeListener(int id) override;
  bool hasListeners() const;

 protected:
  void notifyListeners();

 private:
  struct Entry {
    int id;
    std::function<void()> fn;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  int nextId_ = 1;
  // Cleared when the notifier goes away, so a notification in progress stops.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

struct ListenableBuilderOptions {
  Key key;
  Listenable* listenable = nullptr;  // not owned; must outlive the widget
  WidgetBuilder builder;
};

// Builds again whenever the listenable notifies (a spinner on its animation).
class ListenableBuilder : public StatefulWidget {
 public:
  explicit ListenableBuilder(ListenableBuilderOptions o) : StatefulWidget(o.key), o_(std::move(o)) {}
  const ListenableBuilderOptions& options() const { return o_; }
  std::unique_ptr<StateBase> createState() const override;

 private:
  ListenableBuilderOptions o_;
};

}  // namespace ui
