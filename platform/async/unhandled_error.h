#pragma once
// Errors that nobody waited for. A failed Future whose failure was never
// observed (awaited, listened to, or explicitly ignored) reports it here when
// its last reference goes away; the program goes on.

#include <exception>
#include <functional>
#include <string>

namespace async {

// The text of an exception: its what(), or a fixed text for non-standard ones.
std::string describeError(const std::exception_ptr& error);

// Writes "Unhandled error: <description>" to standard error, or hands the
// error to the handler installed for tests.
void reportUnhandledError(const std::exception_ptr& error);

// Installs a handler (empty restores standard error). Returns the previous one.
using UnhandledErrorHandler = std::function<void(const std::exception_ptr&)>;
UnhandledErrorHandler setUnhandledErrorHandler(UnhandledErrorHandler handler);

}  // namespace async
