#pragma once
// Widget keys: a widget with a key matches an earlier element only when the
// key is equal, so a keyed child keeps its state when siblings move.

#include <string>
#include <utility>

namespace ui {

class Key {
 public:
  Key() = default;
  explicit Key(std::string value) : value_(std::move(value)), set_(true) {}
  explicit Key(const char* value) : value_(value), set_(true) {}
  explicit Key(long long value) : value_("#" + std::to_string(value)), set_(true) {}
  explicit Key(int value) : Key(static_cast<long long>(value)) {}
  bool isSet() const { return set_; }
  const std::string& value() const { return value_; }
  bool operator==(const Key& o) const { return set_ == o.set_ && value_ == o.value_; }

 private:
  std::string value_;
  bool set_ = false;
};

}  // namespace ui
