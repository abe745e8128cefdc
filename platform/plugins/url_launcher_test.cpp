// The app-side launcher over the toolkit's channel, with a stand-in for the
// engine's channel service that answers like the URL-launcher plug-in.
#include "platform/plugins/url_launcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/async/event_loop.h"
#include "platform/plugins/url_policy.h"
#include "platform/ui/binding.h"
#include "platform/ui/method_channel.h"

namespace plugins {
namespace {

// One record per channel message, kept so the tests can check exactly what reached the engine.
struct Sent {
  std::string channel, method, argument;
};
std::vector<Sent> sent;
// Cleared mid-test to simulate an engine with no URL-launcher plug-in registered.
bool pluginRegistered = true;

// No-op engine entries: the binding needs them in the API table, but these tests never exercise
// them.
void noop(void*) {}
void noDeadline(void*, int64_t) {}
void noCallbacks(void*, const TmAppCallbacks*) {}

// Answers later on the loop, as the engine does: the plug-in's reply for a
// registered channel, "not implemented" for an unknown one.
void sendChannelMessage(void*, const char* channel, const char* method, const char* argument, size_t length,
                        TmReplyCallback reply, void* userData) {
  // The argument is copied by its length, because it need not be NUL-terminated.
  sent.push_back({channel, method, std::string(argument, length)});
  const std::string url(argument, length);
  const bool known = pluginRegistered && std::string(channel) == kUrlLauncherChannel;
  // The reply is posted to the current loop instead of being called directly, so the future stays
  // pending until runReadyTasks. The lambda captures by value because the caller's buffers may be
  // gone by then.
  async::EventLoop::current().post([=] {
    if (!known) return reply(userData, TM_REPLY_NOT_IMPLEMENTED, nullptr, 0, nullptr, nullptr);
    if (auto refusal = urlLaunchRefusal(url)) {
      return reply(userData, TM_REPLY_ERROR, nullptr, 0, "refused_url", refusal->c_str());
    }
    reply(userData, TM_REPLY_SUCCESS, "true", 4, nullptr, nullptr);
  });
}

class UrlLauncher : public ::testing::Test {
 protected:
  // Resets the file-level globals, so that each test starts with no recorded messages and the
  // plug-in present.
  UrlLauncher() {
    api_.abiVersion = TM_APP_ABI_VERSION;
    api_.setAppCallbacks = noCallbacks;
    api_.requestFrame = noop;
    api_.wakeUp = noop;
    api_.setTimerDeadline = noDeadline;
    api_.sendChannelMessage = sendChannelMessage;
    sent.clear();
    pluginRegistered = true;
  }

  async::EventLoop loop_;
  TmEngineApi api_{};
  ui::Binding binding_{&api_};
};

TEST_F(UrlLauncher, SendsOnlyTheUrlTextToThePluginAndCompletesWithTrue) {
  auto launched = launchUrl("http://192.168.1.20/");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].channel, "tolven/url_launcher");
  EXPECT_EQ(sent[0].method, "launch");
  EXPECT_EQ(sent[0].argument, "http://192.168.1.20/");
  EXPECT_FALSE(launched.isDone());  // the reply comes later, on the loop
  loop_.runReadyTasks();
  ASSERT_TRUE(launched.hasValue());
  EXPECT_TRUE(launched.value());
}

// The same fixture serves both cases: first a refusal from the plug-in, then, with the plug-in
// unregistered, a not-implemented reply, which the launcher turns into MissingPluginException.
TEST_F(UrlLauncher, FailsWithThePluginsErrorOrAMissingPlugin) {
  auto refused = launchUrl("file:///C:/Windows/notepad.exe");
  loop_.runReadyTasks();
  ASSERT_TRUE(refused.hasError());
  try {
    std::rethrow_exception(refused.error());
  } catch (const ui::PlatformException& e) {
    EXPECT_EQ(e.code(), "refused_url");
  }
  pluginRegistered = false;
  auto missing = launchUrl("http://a/");
  loop_.runReadyTasks();
  ASSERT_TRUE(missing.hasError());
  EXPECT_THROW(std::rethrow_exception(missing.error()), ui::MissingPluginException);
}

}  // namespace
}  // namespace plugins
