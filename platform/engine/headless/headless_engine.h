#pragma once
// An in-process engine for tests: it serves TmEngineApi without a window.
//
//  - Text metrics are deterministic: every code point advances
//    advance(fontSize, weight) (0.55 x size, 0.6 x size from weight 600),
//    the line box is 1.2 x size high with the baseline at 0.95 x size.
//  - Frames are requested, not run: the test pumps them (pumpFrame) with
//    the time it chooses; each submitted display list is copied and kept.
//  - The task runner is the test's too: wakeUp only sets a flag (from any
//    thread), runTasks() delivers channel replies and calls onRunTasks.
//  - Clipboard, cursor and timer deadline are recorded for the test.
//  - Channel handlers are registered by the test; an unknown channel
//    answers "not implemented". Replies reach the app in the next runTasks().
//
// Everything except wakeUp belongs to the test's thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/app_abi.h"

namespace engine {

class HeadlessEngine {
 public:
  HeadlessEngine();
  ~HeadlessEngine();
  HeadlessEngine(const HeadlessEngine&) = delete;
  HeadlessEngine& operator=(const HeadlessEngine&) = delete;

  const TmEngineApi* api() const { return &api_; }
  bool hasApp() const { return callbacks_.has_value(); }

  static float advance(float fontSize, int32_t fontWeight) { return fontSize * (fontWeight >= 600 ? 0.6f : 0.55f); }
  static float lineHeight(float fontSize) { return fontSize * 1.2f; }
  static float ascent(float fontSize) { return fontSize * 0.95f; }

  // Frames.
  bool frameRequested() const { return frameRequested_; }
  uint64_t frameRequests() const { return frameRequests_; }
  // Runs the app's onFrame when a frame was requested (or always, with force).
  bool pumpFrame(int64_t frameTimeMicros, bool force = false);

  struct Frame {
    std::vector<TmDrawItem> items;
    std::string strings;
    std::vector<float> paths;
    uint32_t backgroundColor = 0;
    std::string text(const TmDrawItem& item) const { return strings.substr(item.dataOffset, item.dataLength); }
  };
  const Frame& lastFrame() const { return lastFrame_; }
  uint64_t submittedFrames() const { return submittedFrames_; }

  // Task runner.
  bool wakeRequested() const { return wakeRequested_.load(); }
  // Delivers pending replies, then lets the app run its ready tasks.
  void runTasks();
  // The delay of the last setTimerDeadline (nullopt when cleared).
  std::optional<int64_t> timerDeadline() const { return timerDeadline_; }

  // Input and window events for the app.
  void setMetrics(float width, float height, float devicePixelRatio = 1);
  void sendPointer(const TmPointerEvent& event);
  void sendKey(const TmKeyEvent& event);
  void sendChar(uint32_t codePoint);
  void sendFocus(bool focused);
  void fontsChanged();

  // Recorded services.
  uint32_t cursor() const { return cursor_; }
  std::string clipboard;
  uint64_t measureCalls() const { return measureCalls_; }

  // Channels.
  class Reply {
   public:
    void success(const std::string& value);
    void error(const std::string& code, const std::string& message);
    void notImplemented();
    bool replied() const { return replied_; }

   private:
    friend class HeadlessEngine;
    HeadlessEngine* engine_ = nullptr;
    TmReplyCallback callback_ = nullptr;
    void* userData_ = nullptr;
    bool replied_ = false;
  };
  using ChannelHandler =
      std::function<void(const std::string& method, const std::string& argument, std::shared_ptr<Reply> reply)>;
  void setChannelHandler(const std::string& channel, ChannelHandler handler);
  struct ChannelCall {
    std::string channel, method, argument;
  };
  const std::vector<ChannelCall>& channelCalls() const { return channelCalls_; }

 private:
  struct PendingReply {
    TmReplyCallback callback;
    void* userData;
    uint32_t status;
    std::string value, code, message;
  };
  void queueReply(PendingReply reply);

  static void setAppCallbacksThunk(void* e, const TmAppCallbacks* callbacks);
  static void requestFrameThunk(void* e);
  static void submitFrameThunk(void* e, const TmDisplayList* list);
  static size_t measureTextThunk(void* e, const char* utf8, size_t length, float fontSize, int32_t fontWeight,
                                 TmTextMetrics* metrics, float* edges, size_t edgeCapacity);
  static void setCursorThunk(void* e, uint32_t cursor);
  static size_t getClipboardTextThunk(void* e, char* buffer, size_t capacity);
  static void setClipboardTextThunk(void* e, const char* utf8, size_t length);
  static void wakeUpThunk(void* e);
  static void setTimerDeadlineThunk(void* e, int64_t delayMicros);
  static void sendChannelMessageThunk(void* e, const char* channel, const char* method, const char* argument,
                                      size_t argumentLength, TmReplyCallback reply, void* replyUserData);

  TmEngineApi api_{};
  std::optional<TmAppCallbacks> callbacks_;
  bool frameRequested_ = false;
  uint64_t frameRequests_ = 0;
  Frame lastFrame_;
  uint64_t submittedFrames_ = 0;
  std::atomic<bool> wakeRequested_{false};
  std::optional<int64_t> timerDeadline_;
  uint32_t cursor_ = TM_CURSOR_ARROW;
  uint64_t measureCalls_ = 0;
  std::map<std::string, ChannelHandler> handlers_;
  std::vector<ChannelCall> channelCalls_;
  std::vector<PendingReply> pendingReplies_;
};

}  // namespace engine
