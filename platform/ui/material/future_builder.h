#pragma once
// Builds from the latest state of a pending result.
//
//   FutureBuilder<Rows>({.future = data, .builder = [](BuildContext&, const AsyncSnapshot<Rows>& s) {...}})
//
// The snapshot is `waiting` until the future completes, then `done` with its
// value or its failure. A new future (not the same one) in a later build
// starts over at `waiting` and drops what the old one gave; the old one's
// result, when it comes, is ignored. An empty future gives `none`.
// Completions arrive on the UI loop (as microtasks) and rebuild only this
// subtree. Failures are observed here, so they are not reported as unhandled.
// T is a value type (not void).

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "platform/async/future.h"
#include "platform/async/unhandled_error.h"
#include "platform/ui/widget.h"

namespace ui {

enum class ConnectionState { none, waiting, done };

template <class T>
struct AsyncSnapshot {
  ConnectionState connectionState = ConnectionState::none;
  // The future's own value, shared: a build takes no copy of it, and every
  // build of one completed future sees the same object.
  std::shared_ptr<const T> data;
  std::exception_ptr error;

  bool hasData() const { return data != nullptr; }
  bool hasError() const { return error != nullptr; }
  // Empty while there is no failure.
  std::string errorDescription() const { return error ? async::describeError(error) : std::string(); }
};

template <class T>
using AsyncWidgetBuilder = std::function<WidgetRef(BuildContext&, const AsyncSnapshot<T>&)>;

template <class T>
struct FutureBuilderOptions {
  Key key;
  async::Future<T> future;
  AsyncWidgetBuilder<T> builder;
};

template <class T>
class FutureBuilder : public StatefulWidget {
 public:
  explicit FutureBuilder(FutureBuilderOptions<T> options) : StatefulWidget(options.key), options_(std::move(options)) {}
  const FutureBuilderOptions<T>& options() const { return options_; }
  std::unique_ptr<StateBase> createState() const override;

 private:
  FutureBuilderOptions<T> options_;
};

namespace detail {

template <class T>
class FutureBuilderState : public State<FutureBuilder<T>> {
 public:
  void initState() override { subscribe(); }
  void didUpdateWidget(const FutureBuilder<T>& old) override {
    const auto& now = this->widget().options().future;
    const auto& before = old.options().future;
    if (now.valid() == before.valid() && (!now.valid() || now.sameAs(before))) return;
    subscribe();
  }
  void dispose() override { token_.reset(); }
  WidgetRef build(BuildContext& context) override { return this->widget().options().builder(context, snapshot_); }

 private:
  void subscribe() {
    // A fresh token per future: a completion that finds its token replaced
    // (or this state gone) belongs to a future nobody shows any more.
    token_ = std::make_shared<int>(0);
    snapshot_ = {};
    const async::Future<T>& future = this->widget().options().future;
    if (!future.valid()) return;
    snapshot_.connectionState = ConnectionState::waiting;
    std::weak_ptr<int> alive = token_;
    async::Future<T> f = future;
    f.onComplete([this, alive, f] {
      if (alive.expired()) return;
      this->setState([&] {
        AsyncSnapshot<T> s;
        s.connectionState = ConnectionState::done;
        if (f.hasError())
          s.error = f.error();
        else if constexpr (!std::is_void_v<T>)
          s.data = f.sharedValue();
        snapshot_ = std::move(s);
      });
    });
  }

  AsyncSnapshot<T> snapshot_;
  std::shared_ptr<int> token_;
};

}  // namespace detail

template <class T>
std::unique_ptr<StateBase> FutureBuilder<T>::createState() const {
  return std::make_unique<detail::FutureBuilderState<T>>();
}

}  // namespace ui
