/*
 * Exercises the headless engine only through the TmEngineApi table it hands out, calling each
 * function with api->engine as an app would. It covers text measured by the fixed advance rule,
 * frames and services recorded for the test, and channel replies held back until runTasks.
 */
#include <gtest/gtest.h>

#include "platform/engine/headless/headless_engine.h"

namespace {

using engine::HeadlessEngine;

TEST(HeadlessEngineTest, MeasuresEveryCodePointAtAFixedAdvance) {
  HeadlessEngine e;
  const TmEngineApi* api = e.api();
  TmTextMetrics m{};
  float edges[8];
  // "h", "é" (2 bytes), an emoji (4 bytes), and one invalid byte: 4 code points.
  const char text[] = "h\xC3\xA9\xF0\x9F\x98\x80\xFF";
  // At size 10 and weight 400, each code point advances 5.5. Four code points give width 22 and
  // edges 0, 5.5, 11, 16.5 and 22 (one more edge than code points). Height is 1.2 x 10 = 12 and
  // ascent is 0.95 x 10 = 9.5.
  size_t n = api->measureText(api->engine, text, sizeof text - 1, 10, 400, &m, edges, 8);
  EXPECT_EQ(n, 4u);
  EXPECT_FLOAT_EQ(m.width, 22);
  EXPECT_FLOAT_EQ(m.height, 12);
  EXPECT_FLOAT_EQ(m.ascent, 9.5f);
  for (int i = 0; i <= 4; ++i) EXPECT_FLOAT_EQ(edges[i], 5.5f * i);
  // Weight 700 is past the 600 threshold, so each code point advances 0.6 x 10 = 6, and two give
  // 12; a null edges buffer with capacity 0 still yields the metrics.
  api->measureText(api->engine, "ab", 2, 10, 700, &m, nullptr, 0);
  EXPECT_FLOAT_EQ(m.width, 12);  // bold is wider
}

TEST(HeadlessEngineTest, KeepsWhatTheAppSubmitsAndAsks) {
  HeadlessEngine e;
  const TmEngineApi* api = e.api();
  api->requestFrame(api->engine);
  EXPECT_TRUE(e.frameRequested());
  TmDrawItem item{};
  item.op = TM_DRAW_TEXT;
  item.dataOffset = 0;
  item.dataLength = 2;
  // The item's offset 0 and length 2 select the two bytes of the strings block, which the engine
  // copies and lastFrame().text reads back.
  TmDisplayList list{&item, 1, "hi", 2, nullptr, 0, 0xFF000000};
  api->submitFrame(api->engine, &list);
  EXPECT_EQ(e.submittedFrames(), 1u);
  EXPECT_EQ(e.lastFrame().text(e.lastFrame().items[0]), "hi");

  api->setClipboardText(api->engine, "copied", 6);
  char buffer[16];
  EXPECT_EQ(api->getClipboardText(api->engine, buffer, sizeof buffer), 6u);
  EXPECT_EQ(std::string(buffer, 6), "copied");
  EXPECT_EQ(api->getClipboardText(api->engine, buffer, 3), 6u);  // too small: only the length

  api->setCursor(api->engine, TM_CURSOR_IBEAM);
  EXPECT_EQ(e.cursor(), TM_CURSOR_IBEAM);
  api->setTimerDeadline(api->engine, 1234);
  EXPECT_EQ(e.timerDeadline(), 1234);
  // A negative delay clears the recorded deadline instead of storing it.
  api->setTimerDeadline(api->engine, -1);
  EXPECT_FALSE(e.timerDeadline().has_value());
}

// Records the last reply it receives; status 99 means no reply has come yet, which the test checks
// before runTasks.
struct ReplySink {
  uint32_t status = 99;
  std::string value, code, message;
  static void onReply(void* self, uint32_t status, const char* value, size_t len, const char* code, const char* message) {
    auto* s = static_cast<ReplySink*>(self);
    s->status = status;
    // Null pointers become empty strings, and the value is taken with its length so embedded zero
    // bytes survive.
    s->value.assign(value ? value : "", value ? len : 0);
    s->code = code ? code : "";
    s->message = message ? message : "";
  }
};

TEST(HeadlessEngineTest, ChannelRepliesArriveAtTheNextTaskRun) {
  HeadlessEngine e;
  const TmEngineApi* api = e.api();
  e.setChannelHandler("echo", [](const std::string& method, const std::string& arg, auto reply) {
    if (method == "fail")
      reply->error("E1", "broken");
    else
      reply->success(method + ":" + arg);
  });
  ReplySink ok, failed, unknown;
  // The argument holds a zero byte inside, passed with length 3, so the echo checks that the whole
  // buffer makes the round trip.
  api->sendChannelMessage(api->engine, "echo", "say", "a\0b", 3, &ReplySink::onReply, &ok);
  api->sendChannelMessage(api->engine, "echo", "fail", nullptr, 0, &ReplySink::onReply, &failed);
  // No handler is registered for this channel, so the engine answers on its own with not
  // implemented.
  api->sendChannelMessage(api->engine, "nobody", "x", nullptr, 0, &ReplySink::onReply, &unknown);
  EXPECT_EQ(ok.status, 99u);  // not yet
  // Queuing the replies raised the wake flag, telling the app's loop that runTasks has work.
  EXPECT_TRUE(e.wakeRequested());
  e.runTasks();
  EXPECT_EQ(ok.status, static_cast<uint32_t>(TM_REPLY_SUCCESS));
  EXPECT_EQ(ok.value, std::string("say:a\0b", 7));
  EXPECT_EQ(failed.status, static_cast<uint32_t>(TM_REPLY_ERROR));
  EXPECT_EQ(failed.code, "E1");
  EXPECT_EQ(failed.message, "broken");
  EXPECT_EQ(unknown.status, static_cast<uint32_t>(TM_REPLY_NOT_IMPLEMENTED));
}

}  // namespace
