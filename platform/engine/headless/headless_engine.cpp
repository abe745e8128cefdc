/*
 * Implements TmEngineApi without any window, so a driver can run an app directly. The thunks
 * record what the app asks for: submitted frames, frame requests, text measurements, cursor,
 * clipboard, wake-ups, timer deadline and channel calls. The driver pushes frames, input, metrics,
 * focus, font changes and task runs back through the public methods. Text is measured with a fixed
 * advance per code point. Channel messages go at once to registered handlers, whose replies are
 * queued and delivered only on the next runTasks, before the app's onRunTasks.
 */
#include "platform/engine/headless/headless_engine.h"

#include <cstring>

namespace engine {

namespace {
HeadlessEngine* self(void* e) { return static_cast<HeadlessEngine*>(e); }

// Byte length of the UTF-8 sequence at s[i]; 1 for an invalid byte, which
// counts as one code point (as the toolkit counts it).
size_t sequenceLength(const unsigned char* s, size_t n, size_t i) {
  unsigned char b = s[i];
  size_t len;
  uint32_t min;
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) len = 2, min = 0x80;
  else if ((b & 0xF0) == 0xE0) len = 3, min = 0x800;
  else if ((b & 0xF8) == 0xF0) len = 4, min = 0x10000;
  else return 1;
  // A sequence cut off at the end of the text counts byte by byte.
  if (i + len > n) return 1;
  uint32_t cp = b & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) {
    if ((s[i + k] & 0xC0) != 0x80) return 1;
    cp = (cp << 6) | (s[i + k] & 0x3F);
  }
  // Overlong forms, values beyond U+10FFFF and surrogate halves each fall back to one byte.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 1;
  return len;
}
}  // namespace

HeadlessEngine::HeadlessEngine() {
  api_.abiVersion = TM_APP_ABI_VERSION;
  // The table's engine pointer is this object itself, which each thunk casts back, so the engine
  // must stay at one address while the app holds the table.
  api_.engine = this;
  api_.setAppCallbacks = &setAppCallbacksThunk;
  api_.requestFrame = &requestFrameThunk;
  api_.submitFrame = &submitFrameThunk;
  api_.measureText = &measureTextThunk;
  api_.setCursor = &setCursorThunk;
  api_.getClipboardText = &getClipboardTextThunk;
  api_.setClipboardText = &setClipboardTextThunk;
  api_.wakeUp = &wakeUpThunk;
  api_.setTimerDeadline = &setTimerDeadlineThunk;
  api_.sendChannelMessage = &sendChannelMessageThunk;
}

HeadlessEngine::~HeadlessEngine() = default;

bool HeadlessEngine::pumpFrame(int64_t frameTimeMicros, bool force) {
  if (!callbacks_ || (!frameRequested_ && !force)) return false;
  // The request is cleared before onFrame runs, so a request made inside onFrame stays set for the
  // next pump.
  frameRequested_ = false;
  callbacks_->onFrame(callbacks_->userData, frameTimeMicros);
  return true;
}

void HeadlessEngine::runTasks() {
  wakeRequested_ = false;
  // The queue is swapped out first, so replies queued during these callbacks wait for the next
  // runTasks.
  auto replies = std::move(pendingReplies_);
  pendingReplies_.clear();
  for (auto& r : replies)
    r.callback(r.userData, r.status, r.value.data(), r.value.size(), r.code.c_str(), r.message.c_str());
  if (callbacks_ && callbacks_->onRunTasks) callbacks_->onRunTasks(callbacks_->userData);
}

void HeadlessEngine::setMetrics(float width, float height, float dpr) {
  if (callbacks_ && callbacks_->onMetrics) callbacks_->onMetrics(callbacks_->userData, width, height, dpr);
}

void HeadlessEngine::sendPointer(const TmPointerEvent& event) {
  if (callbacks_ && callbacks_->onPointer) callbacks_->onPointer(callbacks_->userData, &event);
}

void HeadlessEngine::sendKey(const TmKeyEvent& event) {
  if (callbacks_ && callbacks_->onKey) callbacks_->onKey(callbacks_->userData, &event);
}

void HeadlessEngine::sendChar(uint32_t codePoint) {
  if (callbacks_ && callbacks_->onChar) callbacks_->onChar(callbacks_->userData, codePoint);
}

void HeadlessEngine::sendFocus(bool focused) {
  if (callbacks_ && callbacks_->onFocus) callbacks_->onFocus(callbacks_->userData, focused ? 1 : 0);
}

void HeadlessEngine::fontsChanged() {
  if (callbacks_ && callbacks_->onFontsChanged) callbacks_->onFontsChanged(callbacks_->userData);
}

void HeadlessEngine::setChannelHandler(const std::string& channel, ChannelHandler handler) {
  if (handler)
    handlers_[channel] = std::move(handler);
  else
    handlers_.erase(channel);
}

void HeadlessEngine::queueReply(PendingReply reply) {
  pendingReplies_.push_back(std::move(reply));
  // Raising the wake flag tells the driver that runTasks is due to deliver the reply.
  wakeRequested_ = true;
}

void HeadlessEngine::Reply::success(const std::string& value) {
  // replied_ makes only the first of success, error or notImplemented count; later calls do
  // nothing.
  if (replied_) return;
  replied_ = true;
  engine_->queueReply({callback_, userData_, TM_REPLY_SUCCESS, value, {}, {}});
}

void HeadlessEngine::Reply::error(const std::string& code, const std::string& message) {
  if (replied_) return;
  replied_ = true;
  engine_->queueReply({callback_, userData_, TM_REPLY_ERROR, {}, code, message});
}

void HeadlessEngine::Reply::notImplemented() {
  if (replied_) return;
  replied_ = true;
  engine_->queueReply({callback_, userData_, TM_REPLY_NOT_IMPLEMENTED, {}, {}, {}});
}

// ---- TmEngineApi ----------------------------------------------------------------------------

void HeadlessEngine::setAppCallbacksThunk(void* e, const TmAppCallbacks* callbacks) {
  // With callbacks cleared, every push method returns without calling the app.
  if (callbacks)
    self(e)->callbacks_ = *callbacks;
  else
    self(e)->callbacks_.reset();
}

void HeadlessEngine::requestFrameThunk(void* e) {
  self(e)->frameRequested_ = true;
  ++self(e)->frameRequests_;
}

void HeadlessEngine::submitFrameThunk(void* e, const TmDisplayList* list) {
  Frame f;
  // Items, strings and path data are all copied, so the app may reuse its buffers after
  // submitting.
  f.items.assign(list->items, list->items + list->itemCount);
  f.strings.assign(list->strings, list->stringsSize);
  f.paths.assign(list->pathData, list->pathData + list->pathDataCount);
  f.backgroundColor = list->backgroundColor;
  self(e)->lastFrame_ = std::move(f);
  ++self(e)->submittedFrames_;
}

size_t HeadlessEngine::measureTextThunk(void* e, const char* utf8, size_t length, float fontSize, int32_t fontWeight,
                                        TmTextMetrics* metrics, float* edges, size_t edgeCapacity) {
  ++self(e)->measureCalls_;
  auto* s = reinterpret_cast<const unsigned char*>(utf8);
  float step = advance(fontSize, fontWeight);
  size_t count = 0;
  // Example: "aé" is 3 bytes and 2 code points, so edges become {0, step, 2*step} given capacity
  // 3, and the width is 2*step. The return value is the code point count, and edges holds count +
  // 1 entries when capacity allows.
  for (size_t i = 0; i < length; i += sequenceLength(s, length, i)) {
    if (edges && count < edgeCapacity) edges[count] = step * static_cast<float>(count);
    ++count;
  }
  if (edges && count < edgeCapacity) edges[count] = step * static_cast<float>(count);
  if (metrics) {
    metrics->width = step * static_cast<float>(count);
    metrics->height = lineHeight(fontSize);
    metrics->ascent = ascent(fontSize);
  }
  return count;
}

void HeadlessEngine::setCursorThunk(void* e, uint32_t cursor) { self(e)->cursor_ = cursor; }

size_t HeadlessEngine::getClipboardTextThunk(void* e, char* buffer, size_t capacity) {
  const std::string& c = self(e)->clipboard;
  // The same convention as the Windows engine: copy only if the text fits, always return its size.
  if (buffer && c.size() <= capacity) std::memcpy(buffer, c.data(), c.size());
  return c.size();
}

void HeadlessEngine::setClipboardTextThunk(void* e, const char* utf8, size_t length) {
  self(e)->clipboard.assign(utf8, length);
}

void HeadlessEngine::wakeUpThunk(void* e) { self(e)->wakeRequested_ = true; }

void HeadlessEngine::setTimerDeadlineThunk(void* e, int64_t delayMicros) {
  // A negative delay clears the deadline; zero or more stores it.
  if (delayMicros < 0)
    self(e)->timerDeadline_.reset();
  else
    self(e)->timerDeadline_ = delayMicros;
}

void HeadlessEngine::sendChannelMessageThunk(void* e, const char* channel, const char* method, const char* argument,
                                             size_t argumentLength, TmReplyCallback reply, void* replyUserData) {
  HeadlessEngine* engine = self(e);
  std::string ch = channel ? channel : "", m = method ? method : "";
  std::string arg = argument ? std::string(argument, argumentLength) : std::string();
  // Every call is recorded, including ones to channels without a handler.
  engine->channelCalls_.push_back({ch, m, arg});
  auto r = std::make_shared<Reply>();
  r->engine_ = engine;
  r->callback_ = reply;
  r->userData_ = replyUserData;
  auto it = engine->handlers_.find(ch);
  if (it == engine->handlers_.end()) {
    r->notImplemented();
    return;
  }
  // The handler is copied out of the map before the call, so it can register or remove handlers
  // without touching the one running.
  ChannelHandler handler = it->second;
  handler(m, arg, r);
}

}  // namespace engine
