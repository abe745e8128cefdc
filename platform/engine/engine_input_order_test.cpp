// The order in which the engine reads input and draws frames, with real
// input through the system's input queue (SendInput), as a user's wheel
// gives it: the cases hold the desktop (cursor, foreground window).
#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>
#include <thread>

#include "platform/engine/engine_client.h"
#include "platform/engine/engine_test_support.h"
#include "platform/engine/task_runner_win.h"

namespace engine::test {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 200;

class EngineInput : public ::testing::Test {
 protected:
  void SetUp() override {
    controller_ = std::make_unique<ViewController>(kWidth, kHeight, dir_.project());
    ASSERT_NE(controller_->view(), nullptr) << "the engine refused a complete data directory";
    view_ = controller_->view()->GetNativeWindow();
    host_ = createHostWindow(kWidth, kHeight, view_);
    SetForegroundWindow(host_);
    SetFocus(view_);
    ASSERT_TRUE(pumpUntil([&] { return logHas(dir_.appLibrary(), "frame"); }));
    POINT middle{kWidth / 2, kHeight / 2};
    ClientToScreen(view_, &middle);
    SetCursorPos(middle.x, middle.y);
    pumpUntil([] { return false; }, std::chrono::milliseconds(100));
  }
  void TearDown() override {
    controller_.reset();
    if (host_) DestroyWindow(host_);
    pumpPending();
  }
  template <typename Fn>
  Fn app(const char* name) {
    auto fn = appFunction<Fn>(dir_.appLibrary(), name);
    EXPECT_NE(fn, nullptr) << name;
    return fn;
  }
  // The app's log from the first wheel event or frame on: "wheel" and
  // "frame", one a line.
  std::string wheelsAndFrames() const {
    std::istringstream lines(appLog(dir_.appLibrary()));
    std::string out;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("pointer 5 ", 0) == 0) out += "wheel\n";
      if (line == "frame") out += "frame\n";
    }
    return out;
  }

  DataDirectory dir_;
  std::unique_ptr<ViewController> controller_;
  HWND host_ = nullptr;
  HWND view_ = nullptr;
};

TEST_F(EngineInput, AQuickWheelSpinQueuedBehindADueFrameIsAllReadBeforeThatFrame) {
  // The last frame is longer ago than the frame interval, so the frame asked
  // for now is due at once: the situation after a frame that took long to
  // draw, while the user went on turning the wheel.
  std::this_thread::sleep_for(TaskRunner::kFrameInterval * 3);
  clearAppLog(dir_.appLibrary());
  app<void (*)()>("testAppRequestFrame")();
  INPUT notches[10] = {};
  for (INPUT& notch : notches) {
    notch.type = INPUT_MOUSE;
    notch.mi.dwFlags = MOUSEEVENTF_WHEEL;
    notch.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
  }
  ASSERT_EQ(SendInput(10, notches, sizeof(INPUT)), 10u);
  ASSERT_TRUE(pumpUntil([&] {
    const std::string log = wheelsAndFrames();
    return log.find("frame") != std::string::npos && log.find("wheel") != std::string::npos;
  })) << appLog(dir_.appLibrary());
  pumpUntil([] { return false; }, std::chrono::milliseconds(200));
  std::string expected;
  for (int i = 0; i < 10; ++i) expected += "wheel\n";
  expected += "frame\n";
  EXPECT_EQ(wheelsAndFrames(), expected) << appLog(dir_.appLibrary());
}

TEST_F(EngineInput, AFrameWaitsForQueuedInputOnlyForAWhile) {
  // Input that never stops (here: the wheel, turned again each time the
  // app reads it) still leaves frames through.
  std::this_thread::sleep_for(TaskRunner::kFrameInterval * 3);
  clearAppLog(dir_.appLibrary());
  app<void (*)()>("testAppRequestFrame")();
  INPUT notch{};
  notch.type = INPUT_MOUSE;
  notch.mi.dwFlags = MOUSEEVENTF_WHEEL;
  notch.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
  const auto end = std::chrono::steady_clock::now() + TaskRunner::kInputFirstLimit * 20;
  ASSERT_EQ(SendInput(1, &notch, sizeof(INPUT)), 1u);
  int wheels = 0;
  bool framed = false;
  while (!framed && std::chrono::steady_clock::now() < end) {
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
    if (message.message == WM_MOUSEWHEEL) {
      ++wheels;
      SendInput(1, &notch, sizeof(INPUT));
    }
    framed = wheelsAndFrames().find("frame") != std::string::npos;
  }
  EXPECT_TRUE(framed) << "no frame after " << wheels << " wheel events";
}

}  // namespace
}  // namespace engine::test
