#pragma once
// Method calls to the engine's plug-ins over a named channel.
//
// invokeMethod sends the call and returns a pending result that completes
// on the UI thread with the reply's value, or fails with PlatformException
// (the plug-in's error code and message) or MissingPluginException (nobody
// handles the channel or the method). Needs the current Binding.

#include <stdexcept>
#include <string>

#include "platform/async/future.h"

namespace ui {

class PlatformException : public std::runtime_error {
 public:
  PlatformException(std::string code, std::string message)
      : std::runtime_error("PlatformException(" + code + ", " + message + ")"),
        code_(std::move(code)),
        message_(std::move(message)) {}
  const std::string& code() const { return code_; }
  const std::string& message() const { return message_; }

 private:
  std::string code_, message_;
};

class MissingPluginException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MethodChannel {
 public:
  explicit MethodChannel(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  async::Future<std::string> invokeMethod(const std::string& method, const std::string& argument = {}) const;

 private:
  std::string name_;
};

}  // namespace ui
