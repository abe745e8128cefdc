/*
 * Keeps one process-wide error handler behind a mutex; reports go to it, or to standard error when
 * none is set.
 */
#include "platform/async/unhandled_error.h"

#include <cstdio>
#include <mutex>

namespace async {

namespace {
std::mutex gHandlerMutex;
UnhandledErrorHandler& handlerSlot() {
  static UnhandledErrorHandler handler;
  return handler;
}
}  // namespace

std::string describeError(const std::exception_ptr& error) {
  if (!error) return "no error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    // An exception not derived from std::exception has no what(), so it gets a fixed text.
    return "unknown error";
  }
}

void reportUnhandledError(const std::exception_ptr& error) {
  UnhandledErrorHandler handler;
  {
    std::lock_guard<std::mutex> lock(gHandlerMutex);
    // The handler is copied under the lock and called after it is released, so a handler may
    // itself call setUnhandledErrorHandler without deadlocking.
    handler = handlerSlot();
  }
  if (handler) {
    handler(error);
    return;
  }
  std::fprintf(stderr, "Unhandled error: %s\n", describeError(error).c_str());
  std::fflush(stderr);
}

UnhandledErrorHandler setUnhandledErrorHandler(UnhandledErrorHandler handler) {
  std::lock_guard<std::mutex> lock(gHandlerMutex);
  UnhandledErrorHandler previous = std::move(handlerSlot());
  handlerSlot() = std::move(handler);
  return previous;
}

}  // namespace async
