// The exported C interface of engine.dll: thin checks around TmEngine_.
#include <cstdio>
#include <string>

#include "platform/engine/dpi_win.h"
#include "platform/engine/engine_win.h"

extern "C" {

TM_ENGINE_API TmEngineRef TmEngineCreate(const TmEngineProperties* properties) {
  // This refuses a null struct, a struct smaller than this build's TmEngineProperties, a negative
  // argument count, and a positive count without an argument array.
  if (!properties || properties->structSize < sizeof(TmEngineProperties) || properties->entryArgumentCount < 0 ||
      (properties->entryArgumentCount > 0 && !properties->entryArguments)) {
    return nullptr;
  }
  return new TmEngine_(*properties);
}

TM_ENGINE_API void TmEngineDestroy(TmEngineRef engine) { delete engine; }

TM_ENGINE_API TmViewControllerRef TmViewControllerCreate(int width, int height, TmEngineRef engine) {
  if (!engine) return nullptr;
  std::string error;
  // The engine is started here rather than in TmEngineCreate. On failure the reason goes to
  // standard error and the engine is left undeleted, still the caller's.
  if (!engine->start(width, height, error)) {
    std::fprintf(stderr, "engine: cannot start: %s\n", error.c_str());
    std::fflush(stderr);
    return nullptr;
  }
  // The view's window is read once from the started engine and stored inside the controller.
  // TmViewControllerGetView therefore returns a pointer that lives exactly as long as the
  // controller.
  auto* controller = new TmViewController_;
  controller->engine = engine;
  controller->view.hwnd = engine->viewWindow();
  return controller;
}

TM_ENGINE_API void TmViewControllerDestroy(TmViewControllerRef controller) {
  if (!controller) return;
  // After a successful create the controller owns the engine, so both are deleted together.
  delete controller->engine;
  delete controller;
}

TM_ENGINE_API TmEngineRef TmViewControllerGetEngine(TmViewControllerRef controller) {
  return controller ? controller->engine : nullptr;
}

TM_ENGINE_API TmViewRef TmViewControllerGetView(TmViewControllerRef controller) {
  return controller ? &controller->view : nullptr;
}

TM_ENGINE_API void TmViewControllerForceRedraw(TmViewControllerRef controller) {
  if (controller) controller->engine->forceRedraw();
}

TM_ENGINE_API BOOL TmViewControllerHandleTopLevelWindowProc(TmViewControllerRef controller, HWND hwnd, UINT message,
                                                            WPARAM wparam, LPARAM lparam, LRESULT* result) {
  if (!controller) return FALSE;
  return controller->engine->handleTopLevelMessage(hwnd, message, wparam, lparam, result) ? TRUE : FALSE;
}

TM_ENGINE_API HWND TmViewGetHwnd(TmViewRef view) { return view ? view->hwnd : nullptr; }

TM_ENGINE_API void TmEngineReloadSystemFonts(TmEngineRef engine) {
  if (engine) engine->reloadSystemFonts();
}

TM_ENGINE_API void TmEngineSetNextFrameCallback(TmEngineRef engine, TmNextFrameCallback callback, void* userData) {
  if (engine) engine->setNextFrameCallback(callback, userData);
}

TM_ENGINE_API TmPluginRegistrarRef TmEngineGetPluginRegistrar(TmEngineRef engine, const char* pluginName) {
  return engine ? engine->registrar(pluginName) : nullptr;
}

TM_ENGINE_API UINT TmGetDpiForMonitor(HMONITOR monitor) { return engine::dpiForMonitor(monitor); }

TM_ENGINE_API void TmRegistrarSetMethodCallHandler(TmPluginRegistrarRef registrar, const char* channel,
                                                   TmMethodCallHandler handler, void* userData) {
  // A null registrar or channel is ignored. The handler is set on the engine that owns the
  // registrar.
  if (registrar && channel) registrar->engine->setChannelHandler(channel, handler, userData);
}

namespace {

// Each result is answered once; the reply reaches the app later from the
// engine's task runner. An engine that has ended drops the reply.
void finish(TmMethodResultRef result, uint32_t status, std::string value, std::string code, std::string message) {
  // `result` is deleted after posting whether or not the engine still lives. `engineAlive` is a
  // weak reference, so once the engine has ended the reply is simply dropped.
  if (!result) return;
  if (!result->engineAlive.expired()) {
    result->engine->postReply(result->reply, result->replyUserData, status, std::move(value), std::move(code),
                              std::move(message));
  }
  delete result;
}

}  // namespace

TM_ENGINE_API void TmMethodResultSuccess(TmMethodResultRef result, const char* value, size_t valueLength) {
  // valueLength bytes are copied, so embedded zero bytes survive. A null value sends an empty
  // string whatever the length.
  finish(result, TM_REPLY_SUCCESS, value ? std::string(value, valueLength) : std::string(), {}, {});
}

TM_ENGINE_API void TmMethodResultError(TmMethodResultRef result, const char* code, const char* message) {
  // A null code or message is sent as an empty string.
  finish(result, TM_REPLY_ERROR, {}, code ? code : "", message ? message : "");
}

TM_ENGINE_API void TmMethodResultNotImplemented(TmMethodResultRef result) {
  finish(result, TM_REPLY_NOT_IMPLEMENTED, {}, {}, {});
}

}  // extern "C"
