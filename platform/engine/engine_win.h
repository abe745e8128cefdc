#pragma once
// The engine behind engine_host.h on Windows.
//
// Lifecycle (functions behind each transition):
//   created   TmEngineCreate: paths resolved, nothing checked or loaded yet
//   running   start() from TmViewControllerCreate: data directory checked,
//             task runner, view, renderer made (its device ready), while
//             the text system and the app library are made ready on a
//             thread of start's own; then the app's entry called once on
//             this thread; a refusal leaves the engine in `created`, still
//             the caller's
//   ended     the destructor (TmViewControllerDestroy / TmEngineDestroy):
//             no app callback runs after it starts; calls the app still
//             makes through its TmEngineApi (e.g. wakeUp from a worker that
//             finishes late) find a retired link and do nothing.
// Platform thread only, except ApiLink::wakeUp.
//
// The app is never entered again while one of its callbacks runs. A
// callback may run a nested message loop on this thread (a dialog that holds
// the screen until it closes, such as the folder picker); the messages that
// loop dispatches to the engine's windows would otherwise call the app from
// inside itself. Meanwhile its tasks and timer deadline, frames, metrics,
// focus changes, font changes and channel replies are held and handed over,
// in that order, once the outermost callback has returned; pointer, key and
// character input for the view is dropped, as a disabled window's would be.

#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/app_abi.h"
#include "platform/engine/data_directory_win.h"
#include "platform/engine/engine_host.h"
#include "platform/engine/renderer_d2d.h"
#include "platform/engine/task_runner_win.h"
#include "platform/engine/text_system_dwrite.h"
#include "platform/engine/view_win.h"

struct TmEngine_;

namespace engine {

// What the app's TmEngineApi.engine points at. It outlives the engine (an
// app library is never unloaded), so a late call from the app is safe.
// The app keeps the TmEngineApi pointer it was given, so the table lives
// here too.
struct ApiLink {
  std::mutex mutex;  // guards `engine` for wakeUp from other threads
  TmEngine_* engine = nullptr;
  TmEngineApi api{};
};

struct ChannelHandler {
  TmMethodCallHandler handler = nullptr;
  void* userData = nullptr;
};

}  // namespace engine

struct TmPluginRegistrar_ {
  TmEngine_* engine;
  std::string name;
};

struct TmView_ {
  HWND hwnd = nullptr;
};

struct TmViewController_ {
  TmEngine_* engine = nullptr;
  TmView_ view;
};

struct TmEngine_ final : engine::TaskRunner::Delegate, engine::ViewWindow::Delegate {
  explicit TmEngine_(const TmEngineProperties& properties);
  ~TmEngine_() override;

  bool start(int width, int height, std::string& error);
  bool running() const { return running_; }

  HWND viewWindow() const { return view_ ? view_->hwnd() : nullptr; }
  void forceRedraw();
  bool handleTopLevelMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
  void reloadSystemFonts();
  void setNextFrameCallback(TmNextFrameCallback callback, void* userData);
  TmPluginRegistrar_* registrar(const char* name);
  void setChannelHandler(const std::string& channel, TmMethodCallHandler handler, void* userData);
  // Platform thread: delivers an app's reply later from the task runner.
  void postReply(TmReplyCallback reply, void* userData, uint32_t status, std::string value, std::string code,
                 std::string message);

  // TaskRunner::Delegate
  void runAppTasks() override;
  void runFrame() override;
  // ViewWindow::Delegate
  void viewNeedsPaint(HDC dc) override;
  void viewResized(UINT width, UINT height) override;
  void viewDpiChanged(UINT dpi) override;
  void viewPointer(const TmPointerEvent& event) override;
  void viewKey(const TmKeyEvent& event) override;
  void viewChar(uint32_t codePoint) override;
  void viewFocus(bool focused) override;

 private:
  friend struct EngineApiThunks;
  void stop();
  // Runs `call` into the app, counting it as the app's (see above).
  template <class Call>
  void callApp(Call&& call);
  bool appRunning() const { return appDepth_ > 0; }
  // After the outermost call: hands over what came meanwhile.
  void handOverHeld();
  // Calls a reply callback of the app now, or holds it while the app runs.
  void replyToApp(std::function<void()> reply);
  void sendMetrics();
  bool drawLastList(HDC dc = nullptr);
  void frameDrawn();
  void dispatchChannelMessage(const std::string& channel, const std::string& method, const std::string& argument,
                              TmReplyCallback reply, void* replyUserData);
  // App services (TmEngineApi).
  void setAppCallbacks(const TmAppCallbacks* callbacks);
  void requestFrame();
  void submitFrame(const TmDisplayList* list);
  size_t getClipboardText(char* buffer, size_t capacity);
  void setClipboardText(const char* utf8, size_t length);

  std::wstring assetsPath_;
  std::wstring icuDataPath_;
  std::wstring appLibraryPath_;
  std::string entryPoint_;
  std::vector<std::string> entryArguments_;

  bool running_ = false;
  bool ending_ = false;
  engine::TextData textData_;
  engine::TextSystem text_;
  std::unique_ptr<engine::TaskRunner> tasks_;
  std::unique_ptr<engine::ViewWindow> view_;
  std::unique_ptr<engine::Renderer> renderer_;
  engine::AppLibrary app_;
  engine::ApiLink* link_ = nullptr;
  TmAppCallbacks callbacks_{};
  bool hasCallbacks_ = false;

  int appDepth_ = 0;  // app callbacks on the stack
  // What came for the app while it was running a callback.
  struct Held {
    bool tasks = false;
    bool frame = false;
    bool metrics = false;
    bool fonts = false;
    std::optional<bool> focus;  // the latest
    std::deque<std::function<void()>> replies;
    bool any() const { return tasks || frame || metrics || fonts || focus || !replies.empty(); }
  } held_;

  engine::OwnedDisplayList lastList_;
  bool forcedFrame_ = false;
  bool inFrame_ = false;
  bool drawnInFrame_ = false;
  TmNextFrameCallback nextFrame_ = nullptr;
  void* nextFrameUserData_ = nullptr;

  std::map<std::string, std::unique_ptr<TmPluginRegistrar_>> registrars_;
  std::map<std::string, engine::ChannelHandler> channels_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // results hold it weakly
};

// A pending reply of one method call, handed to a plug-in's handler.
struct TmMethodResult_ {
  std::weak_ptr<bool> engineAlive;
  TmEngine_* engine;
  TmReplyCallback reply;
  void* replyUserData;
};
