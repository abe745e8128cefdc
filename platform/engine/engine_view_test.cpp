// The Windows engine end to end: engine.dll through its client layer, a
// test app library in a real data directory, real windows, Direct2D frames.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "platform/dialogs/dialog_windows_test_support.h"
#include "platform/engine/app_abi.h"

#include "platform/engine/engine_client.h"
#include "platform/engine/engine_test_support.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// The view's size in physical pixels; px() maps the app's logical layout onto it.
constexpr int kWidth = 400;
constexpr int kHeight = 200;

// Per-monitor aware, as the host program is by its manifest, so that the
// view sees the monitor's real DPI and the tests hold at any of them.
const bool kPerMonitorAware = [] {
  using SetContext = BOOL(WINAPI*)(HANDLE);
  auto set = reinterpret_cast<SetContext>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
  return set && set(reinterpret_cast<HANDLE>(-4));  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
}();

// %g gives the short form, e.g. 200.0f as "200" and 1.5f as "1.5". Expected log lines built from
// it must match the app's output character for character.
std::string number(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

// Each test gets its own DataDirectory. start() creates the engine with it, embeds the view in a
// host window and focuses it. TearDown resets the controller before destroying the host, then
// pumps so that the destruction messages are handled before the next test.
class EngineView : public ::testing::Test {
 protected:
  void start(std::vector<std::string> arguments = {}) {
    controller_ = std::make_unique<ViewController>(kWidth, kHeight, dir_.project(std::move(arguments)));
    // ASSERT inside a helper only returns from start(), so the test body still runs on after this
    // failure.
    ASSERT_NE(controller_->view(), nullptr) << "the engine refused a complete data directory";
    view_ = controller_->view()->GetNativeWindow();
    host_ = createHostWindow(kWidth, kHeight, view_);
    SetFocus(view_);
  }
  void TearDown() override {
    controller_.reset();
    if (host_) DestroyWindow(host_);
    pumpPending();
  }
  // The physical-to-logical scale of the view's monitor, e.g. 144 DPI gives 1.5.
  float ratio() const { return static_cast<float>(GetDpiForWindow(view_)) / 96.0f; }
  // A logical coordinate of the app as the physical pixel it lands on.
  int px(float logical) const { return static_cast<int>(logical * ratio() + 0.5f); }
  // Waits up to pumpUntil's 20-second default for a whole line in the app log.
  bool waitFor(const std::string& line) {
    return pumpUntil([&] { return logHas(dir_.appLibrary(), line); });
  }
  template <typename Fn>
  Fn app(const char* name) {
    auto fn = appFunction<Fn>(dir_.appLibrary(), name);
    EXPECT_NE(fn, nullptr) << name;
    return fn;
  }

  DataDirectory dir_;
  std::unique_ptr<ViewController> controller_;
  HWND host_ = nullptr;
  HWND view_ = nullptr;
};

uint32_t pixelAt(const std::vector<uint32_t>& pixels, int width, int x, int y) { return pixels[y * width + x]; }

// Compares the three colour bytes with a tolerance of 3 each. For example, 0x151518 matches
// 0x171419, but not 0x19151A, whose red byte is 4 off.
bool sameColour(uint32_t pixel, uint32_t rgb) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int a = (pixel >> shift) & 0xFF, b = (rgb >> shift) & 0xFF;
    if (std::abs(a - b) > 3) return false;
  }
  return true;
}

TEST_F(EngineView, ShowsTheAppsFrameInItsChildWindowAndRunsTheNextFrameCallbackOnce) {
  // The arguments include an empty one and a non-ASCII one; the entry line shows each in brackets,
  // the empty one as [].
  start({"alpha", "", "\xC3\xBC"});
  wchar_t className[64] = {};
  GetClassNameW(view_, className, 64);
  EXPECT_STREQ(className, L"TolvenEngineView");
  EXPECT_TRUE(GetWindowLongW(view_, GWL_STYLE) & WS_CHILD);
  EXPECT_EQ(GetParent(view_), host_);
  EXPECT_TRUE(logHas(dir_.appLibrary(), "entry abi 1 args 3 [alpha] [] [\xC3\xBC]")) << appLog(dir_.appLibrary());

  int shown = 0;
  // Set before ForceRedraw, so the callback covers the frame that this redraw produces.
  controller_->engine()->SetNextFrameCallback([&] { ++shown; });
  controller_->ForceRedraw();
  ASSERT_TRUE(pumpUntil([&] { return shown == 1; }));

  int width = 0, height = 0;
  const auto pixels = readPixels(view_, width, height);
  ASSERT_EQ(width, kWidth);
  ASSERT_EQ(height, kHeight);
  // The logical size is the physical size over the ratio, e.g. at 1.5 the line reads "metrics
  // 266.667 133.333 1.5".
  EXPECT_TRUE(logHas(dir_.appLibrary(), "metrics " + number(kWidth / ratio()) + " " + number(kHeight / ratio()) + " " +
                                            number(ratio())))
      << appLog(dir_.appLibrary());
  // Sample points are logical coordinates passed through px, so they hit the same spot of the
  // app's layout at any DPI.
  EXPECT_TRUE(sameColour(pixelAt(pixels, width, px(4), px(150)), 0x151518))
      << std::hex << pixelAt(pixels, width, px(4), px(150));
  EXPECT_TRUE(sameColour(pixelAt(pixels, width, px(50), px(30)), 0x792E53))
      << std::hex << pixelAt(pixels, width, px(50), px(30));
  // The text "Qemvaro" (32 px, white) below the rectangle: its box holds
  // light glyph pixels as well as background.
  std::set<uint32_t> textColours;
  int light = 0;
  for (int y = px(70); y < px(110); ++y) {
    for (int x = px(10); x < px(150); ++x) {
      const uint32_t p = pixelAt(pixels, width, x, y);
      textColours.insert(p);
      // p & 0xFF is the blue byte and the next byte is green. Together the two checks need both
      // varied colours (more than 4) and a solid glyph body (more than 50 light pixels).
      if ((p & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0) ++light;
    }
  }
  EXPECT_GT(textColours.size(), 4u);
  EXPECT_GT(light, 50);

  // Later frames do not run the callback again.
  clearAppLog(dir_.appLibrary());
  controller_->ForceRedraw();
  // The first redraw is awaited through its log line; the second gets only a 100 ms pump before
  // the count is checked.
  ASSERT_TRUE(waitFor("frame"));
  controller_->ForceRedraw();
  // A predicate that never holds turns pumpUntil into pumping for the given time.
  pumpUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(shown, 1);

  // Idle: nobody asks for a frame, so none is drawn.
  pumpUntil([] { return false; }, std::chrono::milliseconds(100));
  // Cleared only after a 100 ms pump, so a frame still finishing from the redraws above is not
  // counted as idle drawing.
  clearAppLog(dir_.appLibrary());
  pumpUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_FALSE(logHas(dir_.appLibrary(), "frame"));
}

TEST_F(EngineView, TurnsWindowInputIntoTheAppsEvents) {
  // All input is posted, not sent, so it is queued in order and reaches the app while waitFor
  // pumps.
  start();
  ASSERT_TRUE(waitFor("frame"));
  clearAppLog(dir_.appLibrary());
  PostMessageW(view_, WM_MOUSEMOVE, 0, MAKELPARAM(30, 40));
  PostMessageW(view_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 40));
  PostMessageW(view_, WM_LBUTTONUP, 0, MAKELPARAM(31, 41));
  PostMessageW(view_, WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(5, 6));
  POINT screen{100, 50};
  ClientToScreen(view_, &screen);
  // The wheel message carries screen coordinates, hence ClientToScreen. One notch down
  // (-WHEEL_DELTA) is expected as scroll 0 60.
  PostMessageW(view_, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(screen.x, screen.y));
  PostMessageW(view_, WM_KEYDOWN, VK_LEFT, 1);
  // Bit 30 of lparam marks the key as already down, which the expected lines show as repeat 1.
  PostMessageW(view_, WM_KEYDOWN, VK_LEFT, 1 | (1 << 30));
  PostMessageW(view_, WM_KEYUP, VK_LEFT, 1);
  PostMessageW(view_, WM_CHAR, 0xD83D, 1);  // U+1F600 as a surrogate pair
  PostMessageW(view_, WM_CHAR, 0xDE00, 1);
  PostMessageW(view_, WM_CHAR, 0x08, 1);  // Backspace: a key, not a character
  PostMessageW(view_, WM_CHAR, L'z', 1);
  ASSERT_TRUE(waitFor("char 122"));
  // Physical pixels in, logical ones out.
  auto at = [&](int x, int y) { return number(x / ratio()) + " " + number(y / ratio()); };
  // In the pointer lines, the first number is the kind: 3 for the move, 1 down, 2 up and 5 scroll.
  // The double-click is a down with buttons 2 and clicks 2. Key 37 is VK_LEFT, with kind 1 down
  // and 2 up. The two surrogates arrive as the single char 128512, and backspace yields no char
  // line.
  const std::string expected =
      "pointer 3 " + at(30, 40) + " buttons 0 clicks 0 scroll 0 0\n" +
      "pointer 1 " + at(30, 40) + " buttons 1 clicks 1 scroll 0 0\n" +
      "pointer 2 " + at(31, 41) + " buttons 0 clicks 0 scroll 0 0\n" +
      "pointer 1 " + at(5, 6) + " buttons 2 clicks 2 scroll 0 0\n" +
      "pointer 5 " + at(100, 50) + " buttons 0 clicks 0 scroll 0 60\n"
      "key 1 37 mods 0 repeat 0\n"
      "key 1 37 mods 0 repeat 1\n"
      "key 2 37 mods 0 repeat 0\n"
      "char 128512\n"
      "char 122\n";
  std::string log = appLog(dir_.appLibrary());
  // Frames and task runs may interleave; only the input lines are compared.
  std::string input;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    // rfind(prefix, 0) == 0 tests for a prefix without searching the rest of the line.
    if (line.rfind("pointer", 0) == 0 || line.rfind("key", 0) == 0 || line.rfind("char", 0) == 0) input += line + "\n";
  }
  EXPECT_EQ(input, expected);

  clearAppLog(dir_.appLibrary());
  // Moving focus to the host and back must reach the app as focus 0 and then focus 1.
  SetFocus(host_);
  ASSERT_TRUE(waitFor("focus 0"));
  SetFocus(view_);
  ASSERT_TRUE(waitFor("focus 1"));
}

TEST_F(EngineView, ShowsTheIBeamOnlyWhereTheAppAsksForIt) {
  start();
  ASSERT_TRUE(waitFor("frame"));
  const HCURSOR ibeam = LoadCursorW(nullptr, IDC_IBEAM);
  const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  // Sending the move records the position, and the WM_SETCURSOR that follows lets the view choose
  // the cursor. SendMessage handles both on this thread before GetCursor reads the result.
  SendMessageW(view_, WM_MOUSEMOVE, 0, MAKELPARAM(px(20), px(20)));  // over the app's field
  SendMessageW(view_, WM_SETCURSOR, reinterpret_cast<WPARAM>(view_), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), ibeam);
  SendMessageW(view_, WM_MOUSEMOVE, 0, MAKELPARAM(px(300), px(150)));
  SendMessageW(view_, WM_SETCURSOR, reinterpret_cast<WPARAM>(view_), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), arrow);
}

// userData points at the test's call counter. reverse answers with the argument reversed, e.g. abc
// gives cba. fail answers with an error code and a message naming the argument. Any other method
// is answered as not implemented.
extern "C" void echoHandler(const char* method, const char* argument, size_t length, TmMethodResultRef result,
                            void* userData) {
  ++*static_cast<int*>(userData);
  const std::string m = method;
  if (m == "reverse") {
    std::string text(argument, length);
    std::reverse(text.begin(), text.end());
    TmMethodResultSuccess(result, text.data(), text.size());
  } else if (m == "fail") {
    TmMethodResultError(result, "bad_argument", ("cannot use " + std::string(argument, length)).c_str());
  } else {
    TmMethodResultNotImplemented(result);
  }
}

TEST_F(EngineView, CarriesMethodCallsToThePluginAndRepliesBackLater) {
  start();
  int calls = 0;
  // Registrars are per plugin name: the same name yields the same registrar, and another name
  // yields a different one.
  TmPluginRegistrarRef registrar = controller_->engine()->GetRegistrarForPlugin("EchoPlugin");
  EXPECT_EQ(controller_->engine()->GetRegistrarForPlugin("EchoPlugin"), registrar);
  EXPECT_NE(controller_->engine()->GetRegistrarForPlugin("OtherPlugin"), registrar);
  TmRegistrarSetMethodCallHandler(registrar, "test.echo", echoHandler, &calls);

  auto send = app<void (*)(const char*, const char*, const char*, const char*)>("testAppSend");
  clearAppLog(dir_.appLibrary());
  // The four calls cover success, an error, a method not implemented and a channel without a
  // handler; the awaited statuses are 0, 1 and 2, with the unknown channel also giving 2.
  send("a", "test.echo", "reverse", "abc");
  send("b", "test.echo", "fail", "xyz");
  send("c", "test.echo", "other", "");
  send("d", "no.such.channel", "reverse", "abc");
  // Nothing is answered inside the send calls.
  EXPECT_EQ(appLog(dir_.appLibrary()), "sent a\nsent b\nsent c\nsent d\n");
  // A count still at 0 shows that the handler runs only when messages are pumped.
  EXPECT_EQ(calls, 0);
  ASSERT_TRUE(pumpUntil([&] { return logHas(dir_.appLibrary(), "reply d status 2"); }));
  ASSERT_TRUE(pumpUntil([&] { return logHas(dir_.appLibrary(), "reply c status 2"); }));
  // a and b are checked without further waiting, once d and c have both been seen.
  EXPECT_TRUE(logHas(dir_.appLibrary(), "reply a status 0 value cba")) << appLog(dir_.appLibrary());
  EXPECT_TRUE(logHas(dir_.appLibrary(), "reply b status 1 error bad_argument: cannot use xyz"));
  // Three calls: a, b and c reached echoHandler, while d's channel has no handler.
  EXPECT_EQ(calls, 3);
}

TEST_F(EngineView, MeasuresTextWithCodePointEdgesAndKeepsMeasuringAfterAFontReload) {
  start();
  // Returns the number of code points and fills one edge more than that: 4 code points give
  // edges[0] to edges[4], starting at 0 and ending at the full width.
  auto measure = app<size_t (*)(const char*, float, TmTextMetrics*, float*, size_t)>("testAppMeasure");
  // An ASSERT inside the lambda returns only from the lambda, so a wrong count ends check() early
  // but not the test.
  auto check = [&] {
    TmTextMetrics metrics{};
    float edges[8] = {};
    ASSERT_EQ(measure("Ab\xF0\x9F\x98\x80z", 20, &metrics, edges, 8), 4u);  // A, b, U+1F600, z
    EXPECT_GT(metrics.width, 10.0f);
    EXPECT_GT(metrics.height, 15.0f);
    EXPECT_GT(metrics.ascent, 0.0f);
    EXPECT_LT(metrics.ascent, metrics.height);
    EXPECT_EQ(edges[0], 0.0f);
    for (int i = 1; i <= 3; ++i) EXPECT_GT(edges[i], edges[i - 1]) << i;
    EXPECT_LE(edges[3], edges[4]);
    EXPECT_FLOAT_EQ(edges[4], metrics.width);
  };
  check();
  clearAppLog(dir_.appLibrary());
  controller_->engine()->ReloadSystemFonts();
  // Checked without pumping, so the fonts line must already be logged when ReloadSystemFonts
  // returns.
  EXPECT_TRUE(logHas(dir_.appLibrary(), "fonts"));
  check();
}

// Each step clears the log and waits for a tasks line: first from a wake-up posted on another
// thread, then from a deadline of 30000.
TEST_F(EngineView, RunsTheAppsTasksOnWakeUpsFromOtherThreadsAndAtItsTimerDeadline) {
  start();
  ASSERT_TRUE(waitFor("frame"));
  clearAppLog(dir_.appLibrary());
  app<void (*)()>("testAppWakeFromThread")();
  ASSERT_TRUE(waitFor("tasks"));
  clearAppLog(dir_.appLibrary());
  app<void (*)(int64_t)>("testAppSetTimerDeadline")(30000);
  ASSERT_TRUE(waitFor("tasks"));
  // A cleared deadline no longer fires.
  clearAppLog(dir_.appLibrary());
  app<void (*)(int64_t)>("testAppSetTimerDeadline")(30000);
  // -1 clears the deadline set just before, so 200 ms of pumping must then show no tasks line.
  app<void (*)(int64_t)>("testAppSetTimerDeadline")(-1);
  pumpUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_FALSE(logHas(dir_.appLibrary(), "tasks"));
}

// A message-only window on the platform thread: a message posted to it after
// others is dispatched after them, so when it arrives they have been handled.
// It notes the app's log at that moment.
class QueueProbe {
 public:
  // The class is registered once. The this pointer is stored in GWLP_USERDATA after creation, and
  // proc passes to DefWindowProcW any message that arrives before then.
  explicit QueueProbe(fs::path appLibrary) : appLibrary_(std::move(appLibrary)) {
    static const ATOM registered = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = &QueueProbe::proc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"EngineTestQueueProbe";
      return RegisterClassW(&wc);
    }();
    (void)registered;
    window_ = CreateWindowExW(0, L"EngineTestQueueProbe", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~QueueProbe() { DestroyWindow(window_); }
  // Any thread.
  void post() { PostMessageW(window_, WM_APP, 0, 0); }
  bool arrived() const { return arrived_; }
  // Read once arrived() holds.
  const std::string& logThen() const { return logThen_; }

 private:
  static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<QueueProbe*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message != WM_APP || !self) return DefWindowProcW(hwnd, message, wparam, lparam);
    // The log is snapshotted before arrived_ is set, so a thread that sees arrived() true reads a
    // complete logThen_.
    self->logThen_ = appLog(self->appLibrary_);
    self->arrived_ = true;
    return 0;
  }
  fs::path appLibrary_;
  HWND window_ = nullptr;
  std::string logThen_;
  // Atomic because the user thread polls it while the platform thread sets it.
  std::atomic<bool> arrived_{false};
};

// A worker thread plays the user. It waits for the folder dialog and records whether the host is
// disabled. It then queues a wake-up, a click and the probe behind the dialog, waits up to 400 ×
// 50 ms = 20 s for the probe, and cancels the dialog.
TEST_F(EngineView, WhileTheAppsFolderDialogIsOpenItsTasksWaitAndClicksReachNoHandler) {
  start();
  ASSERT_TRUE(waitFor("frame"));
  auto wake = app<void (*)()>("testAppWakeFromThread");
  app<void (*)()>("testAppPickFolderInNextTasks")();
  QueueProbe probe(dir_.appLibrary());
  // Stays -1 unless the user thread found the dialog, so that case is told apart from 0 and 1.
  std::atomic<int> mainEnabled{-1};
  std::thread user([&] {
    HWND dialog = dialogs::test::waitForDialogOf(GetCurrentProcessId());
    // Without a dialog the thread returns at once, and the main thread's wait for "dialog closed"
    // then times out.
    if (!dialog) return;
    mainEnabled = IsWindowEnabled(host_) ? 1 : 0;
    // A task posted to the app from a worker, a click on the view, then the
    // probe behind them.
    wake();
    PostMessageW(view_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(px(20), px(20)));
    PostMessageW(view_, WM_LBUTTONUP, 0, MAKELPARAM(px(20), px(20)));
    probe.post();
    for (int i = 0; i < 400 && !probe.arrived(); ++i) Sleep(50);
    // Cancel is posted as the button's click command, with the button's handle in lparam.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
  });
  clearAppLog(dir_.appLibrary());
  // The user thread must already be running, because closing the dialog is its job.
  wake();  // the app shows the dialog from this wake-up's tasks
  const bool closed = waitFor("dialog closed");
  user.join();
  ASSERT_TRUE(closed) << appLog(dir_.appLibrary());
  ASSERT_TRUE(probe.arrived()) << "the dialog's loop never dispatched the probe";

  // From the tasks that open the dialog on: a focus change that reached the
  // app before them (another program's window shown meanwhile) is not the
  // dialog's.
  const std::string& logThen = probe.logThen();
  // Keeps the log from the first tasks line on. If there is no such line, npos is clamped to the
  // size and substr yields an empty string.
  const std::string during = logThen.substr(std::min(logThen.find("tasks\n"), logThen.size()));
  // Only the tasks that opened the dialog ran while it was open; the worker's wake-up added no
  // second tasks line.
  EXPECT_EQ(during, "tasks\ndialog open\n") << "the app ran inside its own dialog: " << logThen;
  EXPECT_EQ(mainEnabled, 0) << "the main window took input while the dialog was open";
  EXPECT_TRUE(IsWindowEnabled(host_));
  // The held wake-up runs once the dialog has closed; the click is gone.
  ASSERT_TRUE(pumpUntil([&] {
    const std::string log = appLog(dir_.appLibrary());
    const size_t closedAt = log.find("dialog closed\n");
    return closedAt != std::string::npos && log.find("tasks\n", closedAt) != std::string::npos;
  })) << appLog(dir_.appLibrary());
  // A further 200 ms lets any late click events reach the log before it is searched.
  pumpUntil([] { return false; }, std::chrono::milliseconds(200));
  // Neither half of the click; a move is the system's, for wherever the
  // cursor stands once the dialog has gone.
  const std::string log = appLog(dir_.appLibrary());
  EXPECT_EQ(log.find("pointer " + std::to_string(TM_POINTER_DOWN) + " "), std::string::npos) << log;
  EXPECT_EQ(log.find("pointer " + std::to_string(TM_POINTER_UP) + " "), std::string::npos) << log;
}

TEST_F(EngineView, IgnoresTheAppsLateCallsAfterTheEngineEnded) {
  start();
  auto wake = app<void (*)()>("testAppWakeFromThread");
  auto requestFrame = app<void (*)()>("testAppRequestFrame");
  // The engine ends first. The wake-up and frame request come after that, and are pumped with no
  // engine left to receive them.
  controller_.reset();
  wake();
  requestFrame();
  pumpPending();
  SUCCEED();  // reaching here without a crash is the point: the app's link is retired
}

// Stores the result handle instead of answering, so the test can answer after the engine has
// ended.
extern "C" void keepingHandler(const char*, const char*, size_t, TmMethodResultRef result, void* userData) {
  *static_cast<TmMethodResultRef*>(userData) = result;  // answered later by the test
}

TEST_F(EngineView, DropsAReplyThatComesAfterTheEngineEnded) {
  start();
  TmMethodResultRef kept = nullptr;
  TmRegistrarSetMethodCallHandler(controller_->engine()->GetRegistrarForPlugin("SlowPlugin"), "test.slow",
                                  keepingHandler, &kept);
  app<void (*)(const char*, const char*, const char*, const char*)>("testAppSend")("late", "test.slow", "wait", "");
  // Waits until the handler has run and handed over its result.
  ASSERT_TRUE(pumpUntil([&] { return kept != nullptr; }));
  controller_.reset();
  // Answered after reset; no "reply late" line may then reach the app log.
  TmMethodResultSuccess(kept, "true", 4);
  pumpPending();
  EXPECT_FALSE(appLog(dir_.appLibrary()).find("reply late") != std::string::npos) << appLog(dir_.appLibrary());
}

TEST_F(EngineView, CopiesTextToAndFromTheSystemClipboard) {
  start();
  // The UTF-8 the app sets must come out as UTF-16 on the clipboard, with the last character as a
  // surrogate pair.
  app<void (*)(const char*)>("testAppSetClipboard")("gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80");
  ASSERT_TRUE(OpenClipboard(nullptr));
  const auto* wide = static_cast<const wchar_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(std::wstring(wide), L"gr\u00FC\u00DF \U0001F600");
  GlobalUnlock(GetClipboardData(CF_UNICODETEXT));
  CloseClipboard();
  char buffer[32];
  auto get = app<size_t (*)(char*, size_t)>("testAppGetClipboard");
  const size_t length = get(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, length), "gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80");
  EXPECT_EQ(get(buffer, 2), length);  // too small: only the length
}

// Each case damages a fresh data directory and captures stderr across the controller's creation.
// It then expects no view, an engine that still exists, exactly one "Failed to create view
// controller." line and the case's reason somewhere in the output.
TEST(EngineRefusal, RefusesAnIncompleteDataDirectoryWithOneLineOnStandardError) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
    const char* reason;
  };
  const Case cases[] = {
      {"no asset directory", [](const fs::path& d) { fs::remove_all(d / kAssetDirectoryName); },
       "asset directory missing"},
      {"no manifest", [](const fs::path& d) { fs::remove(d / kAssetDirectoryName / "manifest.txt"); }, "manifest.txt"},
      {"manifest of another boundary",
       [](const fs::path& d) {
         // Replaces the manifest with one whose app-abi line is 99.
         std::ofstream(d / kAssetDirectoryName / "manifest.txt") << "tolven-asset-manifest 1\napp-abi 99\n";
       },
       "built for app boundary version 99"},
      {"listed asset missing",
       [](const fs::path& d) {
         // Lists a.bin, which is never created in the asset directory.
         std::ofstream(d / kAssetDirectoryName / "manifest.txt") << "tolven-asset-manifest 1\napp-abi 1\nfile 4 a.bin\n";
       },
       "a.bin: listed in the asset manifest but missing"},
      {"no text data", [](const fs::path& d) { fs::remove(d / kIcuDataFileName); }, "icudtl.dat"},
      {"truncated text data", [](const fs::path& d) { fs::resize_file(d / kIcuDataFileName, 30); }, "icudtl.dat: line"},
      {"no app library", [](const fs::path& d) { fs::remove(d / kAppLibraryFileName); }, "app library missing"},
      {"app library without the entry",
       [](const fs::path& d) {
         fs::remove(d / kAppLibraryFileName);
         // engine.dll is a loadable library without tmAppEntry, so the refusal names the missing
         // entry rather than a missing file.
         fs::copy_file(programFolder() / "engine.dll", d / kAppLibraryFileName);
       },
       "has no entry \"tmAppEntry\""},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE tags every failure in this iteration with the case's name.
    SCOPED_TRACE(c.what);
    DataDirectory dir;
    c.damage(dir.path());
    // Capture starts after the damage, so only output from the controller's creation is collected.
    StderrCapture capture;
    ViewController controller(kWidth, kHeight, dir.project());
    const std::string err = capture.finish();
    EXPECT_EQ(controller.view(), nullptr);
    EXPECT_NE(controller.engine(), nullptr);
    const size_t first = err.find("Failed to create view controller.\n");
    EXPECT_NE(first, std::string::npos) << err;
    // Searching again from just after the first hit shows that the line appears only once.
    EXPECT_EQ(err.find("Failed to create view controller.", first + 1), std::string::npos) << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
  }
}

TEST(EngineDpi, GivesTheMonitorsDpiAnd96WhenThereIsNoMonitor) {
  // With per-monitor awareness set, the DPI the engine reports for a monitor is compared with
  // GDI's LOGPIXELSX, and a null monitor must give 96.
  const UINT dpi = TmGetDpiForMonitor(MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONEAREST));
  // The display's DPI as the system reports it through GDI.
  HDC screen = GetDC(nullptr);
  const int gdiDpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(dpi, static_cast<UINT>(gdiDpi));
  EXPECT_EQ(TmGetDpiForMonitor(nullptr), 96u);
}

TEST(EngineOutputStreams, FollowTheProcessStandardErrorAfterAResync) {
  // Swaps the process's standard error handle for a file and resyncs the engine's streams, so that
  // a refused start writes its diagnostic there. It then restores the original handle and resyncs
  // again before the file is read and removed.
  const fs::path file = fs::temp_directory_path() / ("engine-resync-" + std::to_string(GetCurrentProcessId()) + ".txt");
  HANDLE redirected = CreateFileW(file.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(redirected, INVALID_HANDLE_VALUE);
  HANDLE original = nullptr;
  // A duplicate of the original handle is kept so that it can be put back afterwards.
  DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_ERROR_HANDLE), GetCurrentProcess(), &original, 0, FALSE,
                  DUPLICATE_SAME_ACCESS);
  SetStdHandle(STD_ERROR_HANDLE, redirected);
  TmEngineResyncOutputStreams();
  {
    // The engine's own diagnostic of a refused start now lands in the file.
    DataDirectory dir;
    fs::remove(dir.path() / kIcuDataFileName);
    TmEngineProperties properties{};
    const auto project = dir.project();
    // The path pointers borrow from project, which stays in scope until after TmEngineDestroy.
    properties.structSize = sizeof properties;
    properties.assetsPath = project.assetsPath.c_str();
    properties.icuDataPath = project.icuDataPath.c_str();
    properties.appLibraryPath = project.appLibraryPath.c_str();
    TmEngineRef engine = TmEngineCreate(&properties);
    // With the ICU file removed, view creation is refused, and the diagnostic is written to the
    // redirected handle.
    EXPECT_EQ(TmViewControllerCreate(kWidth, kHeight, engine), nullptr);
    TmEngineDestroy(engine);
  }
  SetStdHandle(STD_ERROR_HANDLE, original);
  TmEngineResyncOutputStreams();
  CloseHandle(redirected);
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  fs::remove(file);
  EXPECT_NE(text.find("engine: cannot start:"), std::string::npos) << text;
  EXPECT_NE(text.find("icudtl.dat"), std::string::npos) << text;
}

}  // namespace
}  // namespace engine::test
