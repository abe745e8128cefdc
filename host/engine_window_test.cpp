// EngineWindow with the real engine and the engine's test app in a data
// directory of its own per test.
#include "host/engine_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/engine_test_support.h"
#include "platform/plugins/cloud_plugins.h"
#include "platform/plugins/url_launcher_plugin.h"

namespace {

using engine::test::DataDirectory;
using engine::test::logHas;
using engine::test::pumpPending;
using engine::test::pumpUntil;

// Makes the base's window handle and view controller visible to the tests and records each time
// the window is shown.
class ProbeEngineWindow : public EngineWindow {
 public:
  using EngineWindow::EngineWindow;
  HWND handle() const { return windowHandle; }
  engine::ViewController* controller() const { return viewController.get(); }

  // Whether a frame had been drawn when the window was first shown.
  std::filesystem::path appLibrary;
  // Counts show messages; only the first one sets frameBeforeFirstShow, and appLibrary must be set
  // before Open for that check to read the right log.
  int showCount = 0;
  bool frameBeforeFirstShow = false;

 protected:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override {
    // Only a show (wparam TRUE) counts; hiding sends the same message with FALSE.
    if (message == WM_SHOWWINDOW && wparam == TRUE) {
      if (showCount++ == 0) frameBeforeFirstShow = logHas(appLibrary, "frame");
    }
    return EngineWindow::HandleMessage(window, message, wparam, lparam);
  }
};

// The child's screen rectangle in its parent's client coordinates, so it can be compared with
// GetClientRect.
RECT ChildRect(HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(EngineWindow, EmbedsTheViewAndShowsTheWindowOnceAtTheEnginesFirstFrame) {
  DataDirectory data;
  ProbeEngineWindow window(data.project({"a", ""}));
  window.appLibrary = data.appLibrary();
  ASSERT_TRUE(window.Open(L"Qemvaro", 10, 10, 640, 480));
  ASSERT_NE(window.controller(), nullptr);
  // The test app logs its entry with the arguments from the project, here "a" and an empty one.
  EXPECT_TRUE(logHas(data.appLibrary(), "entry abi 1 args 2 [a] []"));

  HWND view = window.controller()->view()->GetNativeWindow();
  EXPECT_EQ(GetParent(view), window.handle());
  RECT client{};
  GetClientRect(window.handle(), &client);
  EXPECT_TRUE(SameRect(ChildRect(view), client));
  EXPECT_EQ(GetFocus(), view);

  // The window stays hidden until the engine's first frame, so messages must be pumped until it
  // shows.
  ASSERT_TRUE(pumpUntil([&] { return IsWindowVisible(window.handle()) != FALSE; }));
  EXPECT_TRUE(window.frameBeforeFirstShow);
  EXPECT_FALSE(IsIconic(window.handle()));
  EXPECT_FALSE(IsZoomed(window.handle()));

  // Later frames do not show the window again.
  ShowWindow(window.handle(), SW_HIDE);
  // Cleared so that only a frame drawn after the resize can match.
  engine::test::clearAppLog(data.appLibrary());
  SetWindowPos(window.handle(), nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(pumpUntil([&] { return logHas(data.appLibrary(), "frame"); }));
  // Handles anything still queued, so a show set off by the new frame would have arrived before
  // the checks.
  pumpPending();
  EXPECT_FALSE(IsWindowVisible(window.handle()));
  EXPECT_EQ(window.showCount, 1);
  // The view followed the resize.
  GetClientRect(window.handle(), &client);
  EXPECT_TRUE(SameRect(ChildRect(view), client));
}

TEST(EngineWindow, RegistersEachPlugInSoThatItAnswersOnItsChannel) {
  DataDirectory data;
  ProbeEngineWindow window(data.project());
  ASSERT_TRUE(window.Open(L"plug-ins", 10, 10, 320, 240));
  auto send = engine::test::appFunction<void (*)(const char*, const char*, const char*, const char*)>(
      data.appLibrary(), "testAppSend");
  ASSERT_NE(send, nullptr);
  // A channel nobody registered is answered "not implemented" (status 2) by
  // the engine itself; each plug-in answers with an error of its own.
  struct PlugIn {
    const char* tag;
    const char* channel;
    const char* method;
    const char* argument;
    std::string reply;
  } plugIns[] = {
      {"firestore", TM_CLOUD_FIRESTORE_CHANNEL, "get", "", "reply firestore status 1 error unavailable: Cloud Firestore"},
      {"auth", TM_FIREBASE_AUTH_CHANNEL, "signIn", "", "reply auth status 1 error unavailable: Firebase Authentication"},
      {"core", TM_FIREBASE_CORE_CHANNEL, "initialize", "", "reply core status 1 error unavailable: Firebase Core"},
      // An address the launcher refuses, so that no browser is started.
      {"url", TM_URL_LAUNCHER_CHANNEL, "launch", "file:///C:/", "reply url status 1 error refused_url: "},
  };
  for (const auto& p : plugIns) send(p.tag, p.channel, p.method, p.argument);
  // A channel nobody registered, sent last; its reply is awaited before the plug-in replies are
  // checked.
  send("nobody", "tolven/nobody", "any", "");
  ASSERT_TRUE(pumpUntil([&] { return logHas(data.appLibrary(), "reply nobody status 2"); }))
      << engine::test::appLog(data.appLibrary());
  pumpPending();
  // The leading newline lets each reply be matched at the start of a log line.
  const std::string log = "\n" + engine::test::appLog(data.appLibrary());
  for (const auto& p : plugIns) EXPECT_NE(log.find("\n" + p.reply), std::string::npos) << p.tag << " in:" << log;
}

TEST(EngineWindow, AFontChangeMakesTheEngineReloadTheSystemFonts) {
  DataDirectory data;
  ProbeEngineWindow window(data.project());
  ASSERT_TRUE(window.Open(L"fonts", 10, 10, 320, 240));
  // Waits for the first frame so that start-up has finished before the font reload is looked for.
  ASSERT_TRUE(pumpUntil([&] { return logHas(data.appLibrary(), "frame"); }));
  EXPECT_FALSE(logHas(data.appLibrary(), "fonts"));
  EXPECT_EQ(SendMessageW(window.handle(), WM_FONTCHANGE, 0, 0), 0);
  // SendMessageW returns only after the handling, so the reload is already logged.
  EXPECT_TRUE(logHas(data.appLibrary(), "fonts"));
}

TEST(EngineWindow, WhatTheEngineLeavesReachesTheBaseHandling) {
  DataDirectory data;
  ProbeEngineWindow window(data.project());
  ASSERT_TRUE(window.Open(L"dpi", 10, 10, 320, 240));
  HWND view = window.controller()->view()->GetNativeWindow();
  RECT suggested{40, 50, 840, 650};
  // Passed on to the base handling, which moves the window to the suggested rectangle.
  EXPECT_EQ(SendMessageW(window.handle(), WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested)), 0);
  RECT rect{};
  GetWindowRect(window.handle(), &rect);
  EXPECT_TRUE(SameRect(rect, suggested));
  // The resize that followed refitted the engine's view.
  RECT client{};
  GetClientRect(window.handle(), &client);
  EXPECT_TRUE(SameRect(ChildRect(view), client));
}

TEST(EngineWindow, DestroyingTheWindowReleasesTheViewControllerOnce) {
  DataDirectory data;
  auto window = std::make_unique<ProbeEngineWindow>(data.project());
  // Closing the window then posts WM_QUIT, which is checked below.
  window->SetQuitWhenClosed(true);
  ASSERT_TRUE(window->Open(L"close", 10, 10, 320, 240));
  HWND handle = window->handle();
  HWND view = window->controller()->view()->GetNativeWindow();
  ASSERT_TRUE(IsWindow(view));

  SendMessageW(handle, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_FALSE(IsWindow(view)) << "the view ends with its view controller";
  // OnDestroyed has already emptied the view controller, before the window object goes.
  EXPECT_EQ(window->controller(), nullptr);
  MSG quit;
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  // The destructor finds nothing left to release.
  window.reset();
  pumpPending();
}

TEST(EngineWindow, AnIncompleteDataDirectoryFailsOpenWithTheEnginesMessageAndNoWindowShown) {
  DataDirectory data;
  // Without the app library the engine cannot start, so OnCreated answers false.
  std::filesystem::remove(data.appLibrary());
  auto window = std::make_unique<ProbeEngineWindow>(data.project());

  engine::test::StderrCapture capture;
  EXPECT_FALSE(window->Open(L"refused", 10, 10, 320, 240));
  std::string errors = capture.finish();
  const std::string line = "Failed to create view controller.\n";
  size_t at = errors.find(line);
  ASSERT_NE(at, std::string::npos) << errors;
  // The message appears exactly once on standard error.
  EXPECT_EQ(errors.find(line, at + 1), std::string::npos) << "written once: " << errors;

  HWND handle = window->handle();
  ASSERT_TRUE(IsWindow(handle));
  ASSERT_NE(window->controller(), nullptr) << "kept until the window object goes";
  EXPECT_EQ(window->controller()->view(), nullptr);
  pumpPending();
  // The failed window never reaches a frame, so it is never shown.
  EXPECT_FALSE(IsWindowVisible(handle));
  EXPECT_EQ(window->showCount, 0);

  window.reset();
  // Destroying the window object also destroys its window.
  EXPECT_FALSE(IsWindow(handle));
}

}  // namespace
