/*
 * Tests that the default dialogs on this platform fail both calls at once, each with the same
 * message.
 */
#include <gtest/gtest.h>

#include "platform/dialogs/file_dialog.h"

namespace {

TEST(SystemFileDialogs, FailClearlyWhereThePlatformHasNone) {
  async::EventLoop loop;
  auto system = dialogs::systemFileDialogs();
  // Both futures are already failed when returned, so they are checked without running the loop.
  for (auto future : {system->openFile({}), system->pickFolder()}) {
    ASSERT_TRUE(future.hasError());
    try {
      std::rethrow_exception(future.error());
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "no file dialog on this platform");
    }
  }
}

}  // namespace
