#pragma once
// The C++ client layer over engine_host.h, as hosts use it.
//
// ViewController owns an EngineObject (the engine) and, when the engine
// accepted it, a View. Destroying the ViewController ends its view and the
// engine it took over. Everything runs on the host's message-loop thread.

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine_host.h"

namespace engine {

// Names inside the project's data directory: the asset directory (holding
// the asset manifest the engine checks), the text data file and the app
// library. A host forms its project paths from these.
inline constexpr wchar_t kAssetDirectoryName[] = L"assets";
inline constexpr wchar_t kIcuDataFileName[] = L"icudtl.dat";
inline constexpr wchar_t kAppLibraryFileName[] = L"app.so";

// What the engine is to run: the data directory's three paths (handed over
// unresolved), the entry-point name (empty: the app's default entry) and the
// entry arguments (UTF-8).
struct ProjectDescription {
  std::wstring assetsPath;
  std::wstring icuDataPath;
  std::wstring appLibraryPath;
  std::string entryPoint;
  std::vector<std::string> entryArguments;
};

class EngineObject {
 public:
  explicit EngineObject(TmEngineRef engine) : engine_(engine) {}
  TmEngineRef ref() const { return engine_; }
  TmPluginRegistrarRef GetRegistrarForPlugin(const std::string& pluginName) const;
  void ReloadSystemFonts() const;
  // Kept until it has run once, after the engine's next frame.
  void SetNextFrameCallback(std::function<void()> callback);

 private:
  static void RunNextFrameCallback(void* self);
  TmEngineRef engine_;
  std::function<void()> nextFrame_;
};

class View {
 public:
  explicit View(TmViewRef view) : view_(view) {}
  HWND GetNativeWindow() const;

 private:
  TmViewRef view_;
};

class ViewController {
 public:
  // Creates the engine from the project and the view controller at the
  // given physical size. When the engine refuses, writes "Failed to create
  // view controller." to standard error and leaves view() null.
  ViewController(int width, int height, const ProjectDescription& project);
  ~ViewController();
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  EngineObject* engine() const { return engine_.get(); }
  View* view() const { return view_.get(); }

  std::optional<LRESULT> HandleTopLevelWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void ForceRedraw();

 private:
  TmViewControllerRef controller_ = nullptr;
  std::unique_ptr<EngineObject> engine_;
  std::unique_ptr<View> view_;
};

}  // namespace engine
