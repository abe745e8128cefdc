/*
 * Implements the Windows engine behind the app ABI. start checks the data, then builds the task
 * runner, view window and renderer while a second thread readies the text system and the app
 * library, and finally calls the app's entry with a TmEngineApi whose functions reach the engine
 * through an ApiLink. Every call into the app goes through callApp, which counts nesting depth.
 * While the depth is above zero, frames, metrics, focus, font changes, task runs and channel
 * replies are recorded in held_, and a task posted after the outermost call returns replays them.
 * Channel messages from the app are posted to the task runner and dispatched to plug-in handlers,
 * whose replies come back through postReply.
 */
#include "platform/engine/engine_win.h"

#include <chrono>
#include <cstring>
#include <cstdio>
#include <thread>
#include <utility>

#include "platform/engine/dpi_win.h"
#include "platform/engine/utf.h"

using engine::ApiLink;

// The app's TmEngineApi: each call finds the engine through its link; a
// retired link (engine ended) turns the call into nothing.
struct EngineApiThunks {
  // Yields null once stop has retired the link, which turns every thunk into a no-op. Only wakeUp
  // takes the link's mutex; the other thunks rely on being called on the platform thread, the same
  // thread on which stop clears the pointer.
  static TmEngine_* engineOf(void* link) { return static_cast<ApiLink*>(link)->engine; }

  static void setAppCallbacks(void* link, const TmAppCallbacks* callbacks) {
    if (auto* e = engineOf(link)) e->setAppCallbacks(callbacks);
  }
  static void requestFrame(void* link) {
    if (auto* e = engineOf(link)) e->requestFrame();
  }
  static void submitFrame(void* link, const TmDisplayList* list) {
    if (auto* e = engineOf(link)) e->submitFrame(list);
  }
  static size_t measureText(void* link, const char* utf8, size_t length, float fontSize, int32_t fontWeight,
                            TmTextMetrics* metrics, float* edges, size_t edgeCapacity) {
    auto* e = engineOf(link);
    // A null pointer with a nonzero length is refused and any metrics are zeroed. A null pointer
    // with length 0 is measured as an empty string.
    if (!e || (!utf8 && length)) {
      if (metrics) *metrics = TmTextMetrics{0, 0, 0};
      return 0;
    }
    return e->text_.measure(std::string_view(utf8 ? utf8 : "", length), fontSize, fontWeight, metrics, edges,
                            edgeCapacity);
  }
  static void setCursor(void* link, uint32_t cursor) {
    auto* e = engineOf(link);
    if (e && e->view_) e->view_->setCursor(cursor);
  }
  static size_t getClipboardText(void* link, char* buffer, size_t capacity) {
    auto* e = engineOf(link);
    // With no engine the result is 0, the same as an empty clipboard.
    return e ? e->getClipboardText(buffer, capacity) : 0;
  }
  static void setClipboardText(void* link, const char* utf8, size_t length) {
    if (auto* e = engineOf(link)) e->setClipboardText(utf8, length);
  }
  static void wakeUp(void* link) {
    auto* l = static_cast<ApiLink*>(link);
    // Holding the same mutex that stop holds while clearing link->engine means a worker thread
    // sees either a live engine or null, never one that is half torn down.
    std::lock_guard<std::mutex> lock(l->mutex);
    if (l->engine && l->engine->tasks_) l->engine->tasks_->wakeUp();
  }
  static void setTimerDeadline(void* link, int64_t delayMicros) {
    auto* e = engineOf(link);
    if (e && e->tasks_) e->tasks_->setTimerDeadline(delayMicros);
  }
  static void sendChannelMessage(void* link, const char* channel, const char* method, const char* argument,
                                 size_t argumentLength, TmReplyCallback reply, void* replyUserData) {
    auto* e = engineOf(link);
    if (!e || !e->tasks_) return;
    // Copied now: the app's buffers need not outlive the call.
    std::string channelName = channel ? channel : "";
    std::string methodName = method ? method : "";
    std::string arg = argument ? std::string(argument, argumentLength) : std::string();
    // Dispatch happens later from the task runner, so a plug-in handler never runs inside the app
    // call that sent the message.
    e->tasks_->post([e, channelName = std::move(channelName), methodName = std::move(methodName),
                     arg = std::move(arg), reply, replyUserData] {
      e->dispatchChannelMessage(channelName, methodName, arg, reply, replyUserData);
    });
  }
};

namespace {

std::wstring fromNullable(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

int64_t nowMicros() {
  // Microseconds on the steady clock become the frame time passed to onFrame, so wall-clock
  // changes never move it.
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void logLine(const std::string& line) {
  std::fprintf(stderr, "engine: %s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace

// Each path is only resolved against the program folder here; nothing is checked until start. A
// null entryPoint becomes the empty string.
TmEngine_::TmEngine_(const TmEngineProperties& properties)
    : assetsPath_(engine::resolveAgainstProgramFolder(fromNullable(properties.assetsPath))),
      icuDataPath_(engine::resolveAgainstProgramFolder(fromNullable(properties.icuDataPath))),
      appLibraryPath_(engine::resolveAgainstProgramFolder(fromNullable(properties.appLibraryPath))),
      entryPoint_(properties.entryPoint ? properties.entryPoint : "") {
  // A null array yields no arguments, and null entries become empty strings, so the argv built in
  // start has no null holes before its terminator.
  for (int i = 0; i < properties.entryArgumentCount && properties.entryArguments; ++i) {
    const char* argument = properties.entryArguments[i];
    entryArguments_.emplace_back(argument ? argument : "");
  }
}

TmEngine_::~TmEngine_() { stop(); }

template <class Call>
void TmEngine_::callApp(Call&& call) {
  // Depth rises before the call and falls after it. Only the outermost return (depth back to 0)
  // triggers a hand-over, and not while stop is tearing down. Example: onFrame opens a dialog at
  // depth 1, and a resize in its nested loop only sets held_.metrics. When onFrame returns, the
  // depth is 0 and metrics are sent from a posted task.
  ++appDepth_;
  call();
  if (--appDepth_ == 0 && held_.any() && !ending_) handOverHeld();
}

void TmEngine_::handOverHeld() {
  if (!tasks_) return;
  // From the task runner, like every call into the app: not inside the
  // callback that has just returned.
  tasks_->post([this] {
    // held_ is cleared before replaying. Each replay goes through callApp, so anything held again
    // during a replay builds a fresh set with its own hand-over post.
    Held held = std::exchange(held_, Held{});
    if (held.focus) viewFocus(*held.focus);
    if (held.metrics) sendMetrics();
    if (held.fonts && hasCallbacks_ && callbacks_.onFontsChanged)
      callApp([&] { callbacks_.onFontsChanged(callbacks_.userData); });
    // Replies run in arrival order, each as its own outermost call.
    for (auto& reply : held.replies) callApp(reply);
    if (held.tasks) tasks_->wakeUp();
    if (held.frame) tasks_->scheduleFrame();
  });
}

bool TmEngine_::start(int width, int height, std::string& error) {
  if (running_) {
    error = "the engine is already running";
    return false;
  }
  engine::AssetManifest manifest;
  if (!engine::checkAssetDirectory(assetsPath_, manifest, error) ||
      !engine::readTextData(icuDataPath_, textData_, error)) {
    return false;
  }
  // The longest step of the start by far is the renderer's device (under
  // Wine the whole 3D stack). The text system (the system's fonts) and the
  // app library are made ready on a thread of their own meanwhile; nothing
  // here touches them until the thread has ended. Refusals are reported in
  // the order of the steps, the text system's and the library's first.
  engine::AppLibrary app;
  std::string libraryError;
  bool libraryReady = false;
  // The thread captures text_, app, libraryReady and libraryError by reference. Every path past
  // this point reaches the join below before reading any of them.
  std::thread preparing([&] {
    libraryReady = text_.init(textData_, libraryError);
    libraryReady = libraryReady && engine::loadAppLibrary(appLibraryPath_, entryPoint_, app, libraryError);
  });
  tasks_ = std::make_unique<engine::TaskRunner>(*this);
  view_ = std::make_unique<engine::ViewWindow>(*this, width, height);
  const bool windowsMade = tasks_->valid() && view_->hwnd();
  // The error code is read straight after creation fails, before later calls can overwrite it.
  const DWORD windowsError = windowsMade ? 0 : GetLastError();
  if (windowsMade) {
    renderer_ = std::make_unique<engine::Renderer>(view_->hwnd(), text_);
    if (renderer_->valid()) {
      renderer_->setDpi(view_->dpi());
      renderer_->prepare();
    }
  }
  preparing.join();
  // The checks run in step order: text system and library, then windows, then renderer. Each
  // failure calls stop to release what was built, so the engine stays in its created state.
  if (!libraryReady) {
    error = libraryError;
    stop();
    return false;
  }
  if (!windowsMade) {
    error = "cannot create the engine's windows (error " + std::to_string(windowsError) + ")";
    stop();
    return false;
  }
  if (!renderer_->valid()) {
    error = "Direct2D is not available";
    stop();
    return false;
  }
  app_ = app;
  // The link is allocated and never deleted, because the app may keep the api pointer past the
  // engine's end; stop only retires it.
  link_ = new ApiLink;
  link_->engine = this;
  link_->api = TmEngineApi{TM_APP_ABI_VERSION,
                     link_,
                     &EngineApiThunks::setAppCallbacks,
                     &EngineApiThunks::requestFrame,
                     &EngineApiThunks::submitFrame,
                     &EngineApiThunks::measureText,
                     &EngineApiThunks::setCursor,
                     &EngineApiThunks::getClipboardText,
                     &EngineApiThunks::setClipboardText,
                     &EngineApiThunks::wakeUp,
                     &EngineApiThunks::setTimerDeadline,
                     &EngineApiThunks::sendChannelMessage};
  // running_ is set before the entry runs, so calls the entry makes back into the engine, such as
  // a font reload, see a running engine.
  running_ = true;

  std::vector<const char*> argv;
  for (const auto& argument : entryArguments_) argv.push_back(argument.c_str());
  // argv is null-terminated like C's main, and the count passed excludes the terminator.
  argv.push_back(nullptr);
  int status = 0;
  callApp([&] { status = app_.entry(&link_->api, static_cast<int>(entryArguments_.size()), argv.data()); });
  // A nonzero status is only logged; start still succeeds.
  if (status != 0) logLine("the app's entry returned " + std::to_string(status));
  // The first metrics go out only if the entry registered callbacks.
  if (hasCallbacks_) sendMetrics();
  return true;
}

void TmEngine_::stop() {
  // ending_ stays true through teardown, so view callbacks fired while windows are destroyed do
  // nothing and callApp never hands over held work.
  ending_ = true;
  if (link_) {
    std::lock_guard<std::mutex> lock(link_->mutex);
    link_->engine = nullptr;  // retired, never freed: the app may still hold it
  }
  // Replies that plug-ins give after this find their engine gone.
  alive_ = std::make_shared<bool>(true);
  tasks_.reset();
  // The renderer is destroyed before the view whose window it was created for.
  renderer_.reset();
  view_.reset();
  hasCallbacks_ = false;
  running_ = false;
  // Clearing the flags leaves the engine in the state start expects.
  ending_ = false;
}

void TmEngine_::setAppCallbacks(const TmAppCallbacks* callbacks) {
  if (callbacks) {
    callbacks_ = *callbacks;
    hasCallbacks_ = true;
  } else {
    callbacks_ = TmAppCallbacks{};
    hasCallbacks_ = false;
  }
}

void TmEngine_::sendMetrics() {
  // Metrics are computed from the window at the moment they are sent, including when they are
  // replayed after a hold.
  if (!hasCallbacks_ || !callbacks_.onMetrics || !view_) return;
  if (appRunning()) {
    held_.metrics = true;  // measured when handed over
    return;
  }
  RECT client{};
  GetClientRect(view_->hwnd(), &client);
  // Example: a 1500x900 px client area at ratio 1.5 is reported as onMetrics(1000, 600, 1.5).
  const float ratio = view_->devicePixelRatio();
  callApp([&] {
    callbacks_.onMetrics(callbacks_.userData, static_cast<float>(client.right - client.left) / ratio,
                         static_cast<float>(client.bottom - client.top) / ratio, ratio);
  });
}

void TmEngine_::requestFrame() {
  if (tasks_) tasks_->scheduleFrame();
}

void TmEngine_::forceRedraw() {
  if (!tasks_) return;
  forcedFrame_ = true;
  tasks_->scheduleFrame();
}

void TmEngine_::runFrame() {
  if (ending_) return;
  if (appRunning()) {
    held_.frame = true;  // a forced redraw stays forced
    return;
  }
  // The forced flag is consumed only when the frame actually runs; a held frame keeps it set.
  const bool forced = std::exchange(forcedFrame_, false);
  // submitFrame sets drawnInFrame_ when the app submits during onFrame, which suppresses the extra
  // forced draw.
  drawnInFrame_ = false;
  if (hasCallbacks_ && callbacks_.onFrame) {
    inFrame_ = true;
    callApp([&] { callbacks_.onFrame(callbacks_.userData, nowMicros()); });
    inFrame_ = false;
  }
  // A forced redraw draws even when the app had nothing new to submit.
  if (!drawnInFrame_ && forced && drawLastList()) frameDrawn();
}

void TmEngine_::submitFrame(const TmDisplayList* list) {
  if (!list || !renderer_) return;
  // The list is copied because the app's buffers need not outlive the call. It is drawn at once
  // rather than waiting for the next frame.
  lastList_ = engine::OwnedDisplayList::copyOf(*list);
  if (drawLastList()) {
    if (inFrame_) drawnInFrame_ = true;
    frameDrawn();
  }
}

bool TmEngine_::drawLastList(HDC dc) {
  if (!renderer_) return false;
  // A paint DC is drawn into directly. Otherwise the window DC is used and the whole client area
  // is validated, so a pending WM_PAINT does not draw it again.
  if (dc) return renderer_->draw(lastList_, dc);
  HDC windowDc = GetDC(view_->hwnd());
  const bool drawn = renderer_->draw(lastList_, windowDc);
  ReleaseDC(view_->hwnd(), windowDc);
  if (drawn) ValidateRect(view_->hwnd(), nullptr);  // the whole client area is current
  return drawn;
}

void TmEngine_::frameDrawn() {
  if (!nextFrame_ || !tasks_) return;
  // Run from the task runner: after the frame, never inside the app's
  // onFrame; the host may show its window from it.
  TmNextFrameCallback callback = std::exchange(nextFrame_, nullptr);
  void* userData = std::exchange(nextFrameUserData_, nullptr);
  tasks_->post([callback, userData] { callback(userData); });
}

void TmEngine_::setNextFrameCallback(TmNextFrameCallback callback, void* userData) {
  nextFrame_ = callback;
  nextFrameUserData_ = userData;
}

void TmEngine_::runAppTasks() {
  // Also skipped during teardown or when the app has registered no task callback.
  if (ending_ || !hasCallbacks_ || !callbacks_.onRunTasks) return;
  if (appRunning()) {
    held_.tasks = true;  // the loop runs what is due then, its timers too
    return;
  }
  callApp([&] { callbacks_.onRunTasks(callbacks_.userData); });
}

void TmEngine_::replyToApp(std::function<void()> reply) {
  // A reply that arrives while the app is inside a callback waits in held_.replies until the
  // hand-over.
  if (appRunning()) {
    held_.replies.push_back(std::move(reply));
  } else {
    callApp(reply);
  }
}

void TmEngine_::viewNeedsPaint(HDC dc) {
  // A paint during teardown draws nothing.
  if (!ending_ && drawLastList(dc)) frameDrawn();
}

void TmEngine_::viewResized(UINT width, UINT height) {
  if (ending_ || !renderer_) return;
  // Metrics go out before the forced redraw, so the app's next frame sees the new size. The last
  // list is redrawn even if the app submits nothing.
  sendMetrics();
  forceRedraw();
}

void TmEngine_::viewDpiChanged(UINT dpi) {
  if (ending_ || !renderer_) return;
  // The renderer learns the new DPI before metrics are computed and the redraw is scheduled.
  renderer_->setDpi(dpi);
  sendMetrics();
  forceRedraw();
}

// Input that comes while the app is running (a nested loop of a dialog of
// its own) is dropped: the screen does not react until the dialog is gone.
void TmEngine_::viewPointer(const TmPointerEvent& event) {
  if (!ending_ && !appRunning() && hasCallbacks_ && callbacks_.onPointer)
    callApp([&] { callbacks_.onPointer(callbacks_.userData, &event); });
  // The task runner is told about every event, including ones dropped because the app was running.
  if (tasks_) tasks_->inputHandled();
}

void TmEngine_::viewKey(const TmKeyEvent& event) {
  if (!ending_ && !appRunning() && hasCallbacks_ && callbacks_.onKey)
    callApp([&] { callbacks_.onKey(callbacks_.userData, &event); });
  if (tasks_) tasks_->inputHandled();
}

void TmEngine_::viewChar(uint32_t codePoint) {
  if (!ending_ && !appRunning() && hasCallbacks_ && callbacks_.onChar)
    callApp([&] { callbacks_.onChar(callbacks_.userData, codePoint); });
  if (tasks_) tasks_->inputHandled();
}

void TmEngine_::viewFocus(bool focused) {
  if (ending_ || !hasCallbacks_ || !callbacks_.onFocus) return;
  if (appRunning()) {
    held_.focus = focused;
    return;
  }
  callApp([&] { callbacks_.onFocus(callbacks_.userData, focused ? 1 : 0); });
}

bool TmEngine_::handleTopLevelMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT*) {
  // The engine only watches the top-level window; the host keeps handling
  // every message itself.
  if (message == WM_DPICHANGED && view_) view_->refreshDpi();
  // The result is always false, so the host still processes the message.
  return false;
}

void TmEngine_::reloadSystemFonts() {
  if (!running_) return;
  // Whether or not the reload worked, the app is notified (or the notice held) and a forced redraw
  // follows.
  if (!text_.reload()) logLine("reloading the system fonts failed; text keeps the fonts it had");
  if (appRunning()) {
    held_.fonts = true;
  } else if (hasCallbacks_ && callbacks_.onFontsChanged) {
    callApp([&] { callbacks_.onFontsChanged(callbacks_.userData); });
  }
  forceRedraw();
}

TmPluginRegistrar_* TmEngine_::registrar(const char* name) {
  const std::string key = name ? name : "";
  auto& slot = registrars_[key];
  // One registrar per name, created on first request and owned by the map. A null name and ""
  // share one registrar.
  if (!slot) slot.reset(new TmPluginRegistrar_{this, key});
  return slot.get();
}

void TmEngine_::setChannelHandler(const std::string& channel, TmMethodCallHandler handler, void* userData) {
  if (handler) {
    channels_[channel] = engine::ChannelHandler{handler, userData};
  } else {
    // A null handler removes the channel's entry; a non-null one replaces any earlier handler.
    channels_.erase(channel);
  }
}

void TmEngine_::dispatchChannelMessage(const std::string& channel, const std::string& method,
                                       const std::string& argument, TmReplyCallback reply, void* replyUserData) {
  auto it = channels_.find(channel);
  if (it == channels_.end()) {
    // An unknown channel gets NOT_IMPLEMENTED through replyToApp, at once or held if the app is
    // running.
    if (reply) replyToApp([reply, replyUserData] { reply(replyUserData, TM_REPLY_NOT_IMPLEMENTED, nullptr, 0, nullptr, nullptr); });
    return;
  }
  // The result carries a weak reference to alive_, so a reply given after stop can tell the engine
  // is gone.
  auto* result = new TmMethodResult_{alive_, this, reply, replyUserData};
  it->second.handler(method.c_str(), argument.data(), argument.size(), result, it->second.userData);
}

void TmEngine_::postReply(TmReplyCallback reply, void* userData, uint32_t status, std::string value,
                          std::string code, std::string message) {
  // Nothing is posted without a callback or a task runner. A reply whose task runs during teardown
  // is dropped.
  if (!reply || !tasks_) return;
  tasks_->post([this, reply, userData, status, value = std::move(value), code = std::move(code),
                message = std::move(message)] {
    if (ending_) return;
    replyToApp([=] {
      // The status picks the fields passed: error gets code and message, success gets the value
      // bytes, and any other status gets neither.
      if (status == TM_REPLY_ERROR) {
        reply(userData, status, nullptr, 0, code.c_str(), message.c_str());
      } else if (status == TM_REPLY_SUCCESS) {
        reply(userData, status, value.data(), value.size(), nullptr, nullptr);
      } else {
        reply(userData, status, nullptr, 0, nullptr, nullptr);
      }
    });
  });
}

size_t TmEngine_::getClipboardText(char* buffer, size_t capacity) {
  if (!view_ || !OpenClipboard(view_->hwnd())) return 0;
  std::string text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const char16_t*>(GlobalLock(data))) {
      // Units are counted up to the first null or the end of the global block, whichever comes
      // first.
      const size_t maxUnits = GlobalSize(data) / sizeof(char16_t);
      size_t units = 0;
      while (units < maxUnits && wide[units]) ++units;
      text = engine::utf16ToUtf8(std::u16string_view(wide, units));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  // Text is copied only if it fits, but the needed size is always returned so the caller can
  // retry. Example: "héllo" is 6 bytes; with capacity 4 nothing is copied and 6 is returned.
  if (buffer && text.size() <= capacity) std::memcpy(buffer, text.data(), text.size());
  return text.size();
}

void TmEngine_::setClipboardText(const char* utf8, size_t length) {
  // A null pointer with a nonzero length is refused; a null pointer with length 0 sets an empty
  // string.
  if (!view_ || (!utf8 && length)) return;
  const std::u16string wide = engine::utf8ToUtf16(std::string_view(utf8 ? utf8 : "", length));
  // The terminating null is allocated and copied too, as CF_UNICODETEXT expects.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(char16_t));
  if (!memory) return;
  auto* target = static_cast<char16_t*>(GlobalLock(memory));
  std::memcpy(target, wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
  GlobalUnlock(memory);
  if (!OpenClipboard(view_->hwnd())) {
    // If the clipboard cannot be opened, the block was never handed to the system, so it is freed
    // here.
    GlobalFree(memory);
    return;
  }
  EmptyClipboard();
  if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);  // owned by the system once set
  CloseClipboard();
}
