/*
 * Sends method calls through the engine API's sendChannelMessage callback and turns each reply
 * into the result of a future. Each call's completer and names go into a heap PendingCall passed
 * as user data. The reply callback takes ownership of it, completes the future by status and
 * deletes it. When the engine API or its callback is absent, the same reply path runs at once with
 * a not-implemented status.
 */
#include "platform/ui/method_channel.h"

#include "platform/ui/binding.h"

namespace ui {

namespace {
struct PendingCall {
  async::Completer<std::string> completer;
  std::string channel, method;
};

void onReply(void* userData, uint32_t status, const char* value, size_t valueLength, const char* errorCode,
             const char* errorMessage) {
  // Taking ownership here deletes the call once it is completed.
  std::unique_ptr<PendingCall> call(static_cast<PendingCall*>(userData));
  switch (status) {
    // A null value completes with an empty string rather than reading valueLength bytes.
    case TM_REPLY_SUCCESS: call->completer.complete(std::string(value ? value : "", value ? valueLength : 0)); break;
    case TM_REPLY_ERROR:
      call->completer.completeError(std::make_exception_ptr(
          PlatformException(errorCode ? errorCode : "error", errorMessage ? errorMessage : "")));
      break;
    // Any status other than success or error, including not-implemented, fails with
    // MissingPluginException.
    default:
      call->completer.completeError(std::make_exception_ptr(MissingPluginException(
          "No implementation found for method " + call->method + " on channel " + call->channel)));
  }
}
}  // namespace

async::Future<std::string> MethodChannel::invokeMethod(const std::string& method, const std::string& argument) const {
  const TmEngineApi* api = Binding::instance().api();
  auto* call = new PendingCall{async::Completer<std::string>(), name_, method};
  auto future = call->completer.future();
  if (!api || !api->sendChannelMessage) {
    // The future has already failed by the time it is returned.
    onReply(call, TM_REPLY_NOT_IMPLEMENTED, nullptr, 0, nullptr, nullptr);
    return future;
  }
  api->sendChannelMessage(api->engine, name_.c_str(), method.c_str(), argument.data(), argument.size(), &onReply, call);
  return future;
}

}  // namespace ui
