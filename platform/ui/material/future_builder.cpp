/*
 * Turns a captured exception into readable text for error snapshots.
 */
#include "platform/ui/material/future_builder.h"

#include <stdexcept>

namespace ui {

// An empty pointer gives an empty string. A std::exception gives its what() text, and anything
// else gives "unknown error".
std::string describeError(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    // Rethrowing is how the exception object is reached.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace ui
