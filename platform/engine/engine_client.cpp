/*
 * Wraps the engine's C host interface in C++ objects. ViewController builds TmEngineProperties
 * from a ProjectDescription, creates the engine, then creates the view controller that takes the
 * engine over. Its destructor destroys whichever of the two owns the engine at that point.
 * EngineObject keeps the next-frame callback as a std::function and gives the C interface a static
 * trampoline, passing itself as the user data.
 */
#include "platform/engine/engine_client.h"

#include <cstdio>

namespace engine {

TmPluginRegistrarRef EngineObject::GetRegistrarForPlugin(const std::string& pluginName) const {
  return TmEngineGetPluginRegistrar(engine_, pluginName.c_str());
}

void EngineObject::ReloadSystemFonts() const { TmEngineReloadSystemFonts(engine_); }

void EngineObject::SetNextFrameCallback(std::function<void()> callback) {
  nextFrame_ = std::move(callback);
  // An empty callable unregisters the engine's callback instead of installing the trampoline.
  TmEngineSetNextFrameCallback(engine_, nextFrame_ ? &EngineObject::RunNextFrameCallback : nullptr, this);
}

void EngineObject::RunNextFrameCallback(void* self) {
  // Dropped before it runs: the callable may set a new one.
  std::function<void()> callback = std::move(static_cast<EngineObject*>(self)->nextFrame_);
  static_cast<EngineObject*>(self)->nextFrame_ = nullptr;
  if (callback) callback();
}

HWND View::GetNativeWindow() const { return TmViewGetHwnd(view_); }

ViewController::ViewController(int width, int height, const ProjectDescription& project) {
  // `arguments` holds pointers into the strings of `project`. An empty list is passed as null with
  // a count of zero, as the C interface requires.
  std::vector<const char*> arguments;
  arguments.reserve(project.entryArguments.size());
  for (const auto& argument : project.entryArguments) arguments.push_back(argument.c_str());
  TmEngineProperties properties{};
  properties.structSize = sizeof(properties);
  properties.assetsPath = project.assetsPath.c_str();
  properties.icuDataPath = project.icuDataPath.c_str();
  properties.appLibraryPath = project.appLibraryPath.c_str();
  properties.entryPoint = project.entryPoint.c_str();
  properties.entryArgumentCount = static_cast<int>(arguments.size());
  properties.entryArguments = arguments.empty() ? nullptr : arguments.data();

  engine_ = std::make_unique<EngineObject>(TmEngineCreate(&properties));
  // A null engine skips creating the controller, so the message below covers both kinds of
  // refusal.
  if (engine_->ref()) controller_ = TmViewControllerCreate(width, height, engine_->ref());
  if (!controller_) {
    std::fputs("Failed to create view controller.\n", stderr);
    std::fflush(stderr);
    return;
  }
  view_ = std::make_unique<View>(TmViewControllerGetView(controller_));
}

ViewController::~ViewController() {
  if (controller_) {
    TmViewControllerDestroy(controller_);  // ends the engine it took over
  } else if (engine_) {
    // Without a controller the engine still belongs to the caller, so it is destroyed directly; a
    // null ref reaches a delete of null.
    TmEngineDestroy(engine_->ref());
  }
}

std::optional<LRESULT> ViewController::HandleTopLevelWindowProc(HWND hwnd, UINT message, WPARAM wparam,
                                                                LPARAM lparam) {
  LRESULT result = 0;
  // A value is returned only when the engine handled the message; std::nullopt tells the host to
  // handle it itself.
  if (controller_ && TmViewControllerHandleTopLevelWindowProc(controller_, hwnd, message, wparam, lparam, &result)) {
    return result;
  }
  return std::nullopt;
}

void ViewController::ForceRedraw() {
  if (controller_) TmViewControllerForceRedraw(controller_);
}

}  // namespace engine
