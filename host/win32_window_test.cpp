/*
 * Exercises Win32Window through ProbeWindow, which counts OnCreated and OnDestroyed calls, records
 * every message reaching HandleMessage and can make OnCreated refuse. Tests open real windows on
 * the current thread, drive them with SendMessageW, SetWindowPos and SetFocus, and read back
 * handles, rectangles, focus, class registration and quit messages. Win32WindowTest requires that
 * no class be registered as a test starts, so every test must let all its window objects die.
 * TitleBarTheme swaps this program's import slot of DwmSetWindowAttribute for a recorder and
 * restores the slot and the theme value afterwards.
 */
#include "host/win32_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/dpi_scaling.h"
#include "host/theme_value_test_support.h"
#include "platform/engine/engine_host.h"

namespace {

// A window that records what reaches its handlers and exposes its fields.
class ProbeWindow : public Win32Window {
 public:
  HWND handle() const { return windowHandle; }
  HWND content() const { return childContent; }

  // What OnCreated answers, so a test can make Open fail after the window already exists.
  bool createAnswer = true;
  int createdCalls = 0;
  int destroyedCalls = 0;
  std::vector<UINT> messages;
  // Messages that reached HandleMessage before the window was bound.
  int unboundMessages = 0;

 protected:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override {
    messages.push_back(message);
    // After WM_DESTROY the base has emptied windowHandle, so the final WM_NCDESTROY is left out of
    // the unbound count.
    if (windowHandle != window && message != WM_NCDESTROY) ++unboundMessages;
    return Win32Window::HandleMessage(window, message, wparam, lparam);
  }
  bool OnCreated() override {
    ++createdCalls;
    // The base answers true, so the result is createAnswer; the call is counted even when it
    // refuses.
    return Win32Window::OnCreated() && createAnswer;
  }
  void OnDestroyed() override {
    ++destroyedCalls;
    Win32Window::OnDestroyed();
  }
};

// Asks the system directly, independent of the registration flag inside Win32Window, so a test can
// catch the two disagreeing.
bool ClassRegistered() {
  WNDCLASSEXW info{};
  info.cbSize = sizeof(info);
  return GetClassInfoExW(GetModuleHandleW(nullptr), Win32Window::kWindowClassName, &info) != FALSE;
}

RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// The rectangle of a child in its parent's client coordinates.
RECT ChildRect(HWND child) {
  RECT rect = WindowRect(child);
  // Two points convert both corners of the RECT from screen coordinates to the parent's client
  // coordinates.
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Describe(const RECT& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

void DrainMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // A WM_QUIT taken off the queue is dropped rather than dispatched, since it targets no window.
    if (message.message == WM_QUIT) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// A plain window of another class, to hold the child before it becomes
// content and to take the focus away.
struct OtherWindow {
  // A STATIC window needs no class registration of its own; with no parent it is top-level, and
  // hidden until shown.
  OtherWindow() {
    handle = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  }
  ~OtherWindow() { DestroyWindow(handle); }
  HWND handle;
};

class Win32WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // Every test starts with no window object alive, hence no class.
    ASSERT_FALSE(ClassRegistered());
  }
  void TearDown() override {
    DrainMessages();
    // A quit message left behind would end the next test's expectations.
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
};

TEST_F(Win32WindowTest, OpenCreatesAHiddenWindowScaledToTheDpiOfTheMonitorNearestTheOrigin) {
  ProbeWindow window;
  ASSERT_TRUE(window.Open(L"Qemvaro", 10, 10, 1280, 720));
  HWND handle = window.handle();
  ASSERT_TRUE(IsWindow(handle));
  EXPECT_FALSE(IsWindowVisible(handle));
  EXPECT_EQ(window.createdCalls, 1);

  UINT dpi = TmGetDpiForMonitor(MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONEAREST));
  double scale = ScaleFactorForDpi(dpi);
  // The expectation uses the same scaling helpers, so the check holds at any DPI; at 96 the exact
  // numbers are checked as well.
  RECT expected{ScaleToDpi(10, scale), ScaleToDpi(10, scale), ScaleToDpi(10, scale) + ScaleToDpi(1280, scale),
                ScaleToDpi(10, scale) + ScaleToDpi(720, scale)};
  EXPECT_TRUE(SameRect(WindowRect(handle), expected))
      << Describe(WindowRect(handle)) << " at " << dpi << " DPI, expected " << Describe(expected);
  if (dpi == 96) {
    EXPECT_TRUE(SameRect(WindowRect(handle), RECT{10, 10, 1290, 730}));
  }

  wchar_t title[32] = {};
  GetWindowTextW(handle, title, 32);
  EXPECT_STREQ(title, L"Qemvaro");
  wchar_t className[64] = {};
  GetClassNameW(handle, className, 64);
  EXPECT_STREQ(className, Win32Window::kWindowClassName);
  // WS_VISIBLE and WS_CLIPSIBLINGS are masked out so only the requested WS_OVERLAPPEDWINDOW bits
  // are compared.
  EXPECT_EQ(GetWindowLongW(handle, GWL_STYLE) & ~(WS_VISIBLE | WS_CLIPSIBLINGS), static_cast<LONG>(WS_OVERLAPPEDWINDOW));
}

// Other DPIs: win32_window_dpi_test.cpp, in a prefix of its own at 120 DPI.
TEST_F(Win32WindowTest, AtNinetySixDpiANegativeOriginAndTheSizeAreKeptAsGiven) {
  // At 96 DPI the factor is 1, so (-10, -10, 400, 300) gives the rectangle (-10, -10, 390, 290)
  // unchanged.
  ASSERT_EQ(TmGetDpiForMonitor(MonitorFromPoint(POINT{-10, -10}, MONITOR_DEFAULTTONEAREST)), 96u)
      << "the suite's prefix has a screen of 96 DPI";
  ProbeWindow window;
  ASSERT_TRUE(window.Open(L"left", -10, -10, 400, 300));
  EXPECT_TRUE(SameRect(WindowRect(window.handle()), RECT{-10, -10, 390, 290})) << Describe(WindowRect(window.handle()));
}

TEST_F(Win32WindowTest, ShowNormalShowsTheWindowAndTellsWhetherItWasVisible) {
  ProbeWindow window;
  ASSERT_TRUE(window.Open(L"show", 10, 10, 300, 200));
  // Open leaves the window hidden, so the first call answers false and the second, with it shown,
  // true.
  EXPECT_FALSE(window.ShowNormal());
  EXPECT_TRUE(IsWindowVisible(window.handle()));
  EXPECT_FALSE(IsIconic(window.handle()));
  EXPECT_FALSE(IsZoomed(window.handle()));
  EXPECT_TRUE(window.ShowNormal());
}

TEST_F(Win32WindowTest, MessagesReachTheObjectOnlyOnceTheWindowIsBound) {
  ProbeWindow window;
  ASSERT_TRUE(window.Open(L"bound", 10, 10, 300, 200));
  // Creation messages, WM_CREATE among them, have already reached HandleMessage by the time Open
  // returns.
  EXPECT_FALSE(window.messages.empty());
  EXPECT_EQ(window.unboundMessages, 0);
  // WM_NCCREATE binds the window in the window procedure; the object never
  // sees it, and WM_CREATE comes after it.
  for (UINT message : window.messages) EXPECT_NE(message, static_cast<UINT>(WM_NCCREATE));
  EXPECT_NE(std::find(window.messages.begin(), window.messages.end(), static_cast<UINT>(WM_CREATE)),
            window.messages.end());
  // What the base does not handle goes to the default procedure.
  SendMessageW(window.handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"renamed"));
  // WM_SETTEXT is not handled by the base, so DefWindowProcW stores the new title.
  wchar_t title[32] = {};
  GetWindowTextW(window.handle(), title, 32);
  EXPECT_STREQ(title, L"renamed");
}

TEST_F(Win32WindowTest, TheClassLivesFromTheFirstOpenUntilTheLastObjectIsDestroyed) {
  auto first = std::make_unique<ProbeWindow>();
  auto second = std::make_unique<ProbeWindow>();
  // Constructing objects registers nothing; only Open does.
  EXPECT_FALSE(ClassRegistered());
  ASSERT_TRUE(first->Open(L"first", 10, 10, 300, 200));
  ASSERT_TRUE(ClassRegistered());

  WNDCLASSEXW info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), Win32Window::kWindowClassName, &info));
  EXPECT_EQ(info.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
  EXPECT_EQ(info.lpfnWndProc, &Win32Window::WindowProcedure);
  EXPECT_EQ(info.cbClsExtra, 0);
  EXPECT_EQ(info.cbWndExtra, 0);
  EXPECT_NE(info.hIcon, nullptr);  // icon group 101 of this program
  EXPECT_EQ(info.hCursor, LoadCursorW(nullptr, IDC_ARROW));
  EXPECT_EQ(info.hbrBackground, nullptr);
  EXPECT_EQ(info.lpszMenuName, nullptr);

  // WM_CLOSE reaches DefWindowProcW, which destroys the window; WM_DESTROY empties the handle
  // while the object, still counted, keeps the class.
  SendMessageW(first->handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(first->handle(), nullptr);
  EXPECT_TRUE(ClassRegistered()) << "closing a window keeps the class";

  HWND secondHandle = nullptr;
  ASSERT_TRUE(second->Open(L"second", 10, 10, 300, 200));
  secondHandle = second->handle();
  // Two objects were counted; destroying the first leaves one, so the class stays.
  first.reset();
  EXPECT_TRUE(ClassRegistered()) << "an object is still alive";
  EXPECT_TRUE(IsWindow(secondHandle));

  // The count reaches 0, so the destructor's Teardown destroys the window and then unregisters.
  second.reset();
  EXPECT_FALSE(IsWindow(secondHandle)) << "destroying the object destroys its window";
  EXPECT_FALSE(ClassRegistered()) << "the last object is gone";
}

TEST_F(Win32WindowTest, ALiveObjectNeverRegistersTheClassASecondTime) {
  auto window = std::make_unique<ProbeWindow>();
  ASSERT_TRUE(window->Open(L"once", 10, 10, 300, 200));
  SendMessageW(window->handle(), WM_CLOSE, 0, 0);
  // Take the class away behind the object's back: it believes the class is
  // registered, so it does not register it again, and creation fails.
  ASSERT_TRUE(UnregisterClassW(Win32Window::kWindowClassName, GetModuleHandleW(nullptr)));
  // Open's Teardown keeps the flag since the object lives, RegisterOnce skips registration, and
  // CreateWindowExW fails for the missing class.
  EXPECT_FALSE(window->Open(L"again", 10, 10, 300, 200));
  EXPECT_EQ(window->handle(), nullptr);
  auto other = std::make_unique<ProbeWindow>();
  EXPECT_FALSE(other->Open(L"other", 10, 10, 300, 200)) << "the flag is process-wide";
  other.reset();
  // With both objects gone, the last destructor's Unregister clears the flag even though the class
  // was already removed.
  window.reset();

  // With the last object gone the flag is clear, and the next Open registers.
  ProbeWindow fresh;
  EXPECT_TRUE(fresh.Open(L"fresh", 10, 10, 300, 200));
  EXPECT_TRUE(ClassRegistered());
}

TEST_F(Win32WindowTest, OpeningAgainDestroysTheEarlierWindowFirst) {
  ProbeWindow window;
  ASSERT_TRUE(window.Open(L"one", 10, 10, 300, 200));
  HWND earlier = window.handle();
  // Open's Teardown and the WM_DESTROY it causes each run OnDestroyed, so only a rise in the count
  // is checked.
  int destroyedBefore = window.destroyedCalls;
  ASSERT_TRUE(window.Open(L"two", 10, 10, 300, 200));
  EXPECT_FALSE(IsWindow(earlier));
  EXPECT_NE(window.handle(), earlier);
  EXPECT_TRUE(IsWindow(window.handle()));
  EXPECT_GT(window.destroyedCalls, destroyedBefore);
  EXPECT_EQ(window.createdCalls, 2);
}

TEST_F(Win32WindowTest, ARefusingCreateHandlerFailsOpenAndLeavesTheHiddenWindowUntilTheObjectGoes) {
  auto window = std::make_unique<ProbeWindow>();
  window->createAnswer = false;
  // OnCreated refuses after the window exists, so Open fails but the window stays, bound and
  // hidden.
  EXPECT_FALSE(window->Open(L"refused", 10, 10, 300, 200));
  HWND handle = window->handle();
  ASSERT_TRUE(IsWindow(handle));
  EXPECT_FALSE(IsWindowVisible(handle));
  // The destructor's Teardown destroys the leftover window, and with no object left the class goes
  // too.
  window.reset();
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_FALSE(ClassRegistered());
}

TEST_F(Win32WindowTest, SizeAndActivationMoveAndFocusNothingBeforeContentIsSet) {
  OtherWindow holder;
  // Created at (1, 2) with size 30 by 40 under holder, so its rectangle there is (1, 2, 31, 42).
  HWND child = CreateWindowExW(0, L"STATIC", L"child", WS_CHILD | WS_VISIBLE, 1, 2, 30, 40, holder.handle, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(child, nullptr);
  ProbeWindow window;
  ASSERT_TRUE(window.Open(L"empty", 10, 10, 300, 200));
  SetFocus(holder.handle);
  ASSERT_EQ(GetFocus(), holder.handle);

  // Without content both handlers do nothing and answer 0; the SetWindowPos after them sends a
  // real WM_SIZE as well.
  EXPECT_EQ(SendMessageW(window.handle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(280, 160)), 0);
  EXPECT_EQ(SendMessageW(window.handle(), WM_ACTIVATE, WA_ACTIVE, 0), 0);
  SetWindowPos(window.handle(), nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  EXPECT_EQ(GetParent(child), holder.handle);
  EXPECT_TRUE(SameRect(ChildRect(child), RECT{1, 2, 31, 42})) << Describe(ChildRect(child));
  EXPECT_EQ(GetFocus(), holder.handle);
  EXPECT_EQ(window.content(), nullptr);
}

TEST_F(Win32WindowTest, ContentIsReparentedFittedAndFocusedAndFollowsSizeAndActivation) {
  OtherWindow holder;
  HWND child = CreateWindowExW(0, L"STATIC", L"child", WS_CHILD | WS_VISIBLE, 1, 2, 30, 40, holder.handle, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(child, nullptr);
  ProbeWindow window;
  ASSERT_TRUE(window.Open(L"content", 10, 10, 300, 200));

  window.SetContent(child);
  EXPECT_EQ(window.content(), child);
  EXPECT_EQ(GetParent(child), window.handle());
  // The client rectangle starts at (0, 0), so a fitted child's rectangle equals ClientArea
  // exactly.
  EXPECT_TRUE(SameRect(ChildRect(child), window.ClientArea())) << Describe(ChildRect(child));
  EXPECT_EQ(GetFocus(), child);

  // A real resize: the child follows the client area.
  SetWindowPos(window.handle(), nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client = window.ClientArea();
  // An outer width of 640 leaves a client area wider than the original 300, showing the window
  // actually grew.
  EXPECT_GT(client.right, 300);
  EXPECT_TRUE(SameRect(ChildRect(child), client)) << Describe(ChildRect(child)) << " vs " << Describe(client);

  // Activation and deactivation alike give the child the focus.
  for (WPARAM state : {static_cast<WPARAM>(WA_INACTIVE), static_cast<WPARAM>(WA_ACTIVE)}) {
    SetFocus(holder.handle);
    ASSERT_EQ(GetFocus(), holder.handle);
    // The handler ignores the activation state, so even WA_INACTIVE moves the focus back to the
    // child.
    EXPECT_EQ(SendMessageW(window.handle(), WM_ACTIVATE, state, 0), 0);
    EXPECT_EQ(GetFocus(), child) << "activation state " << state;
  }
}

TEST_F(Win32WindowTest, ADpiChangeAppliesTheSuggestedRectangleWithoutActivatingOrReordering) {
  ProbeWindow window;
  ASSERT_TRUE(window.Open(L"dpi", 10, 10, 300, 200));
  OtherWindow other;
  ShowWindow(other.handle, SW_SHOW);
  SetActiveWindow(other.handle);
  // Activation and the windows directly above and below are captured first, to show WM_DPICHANGED
  // changes none of them.
  HWND activeBefore = GetActiveWindow();
  HWND nextBefore = GetWindow(window.handle(), GW_HWNDNEXT);
  HWND previousBefore = GetWindow(window.handle(), GW_HWNDPREV);

  RECT suggested{100, 120, 900, 720};
  // The suggested rectangle is 800 by 600 at (100, 120); the handler does not read the DPI in
  // wparam.
  EXPECT_EQ(SendMessageW(window.handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested)),
            0);
  EXPECT_TRUE(SameRect(WindowRect(window.handle()), suggested)) << Describe(WindowRect(window.handle()));
  EXPECT_EQ(GetActiveWindow(), activeBefore);
  EXPECT_EQ(GetWindow(window.handle(), GW_HWNDNEXT), nextBefore);
  EXPECT_EQ(GetWindow(window.handle(), GW_HWNDPREV), previousBefore);
  // SetWindowPos is called without SWP_SHOWWINDOW, so the hidden window stays hidden.
  EXPECT_FALSE(IsWindowVisible(window.handle()));
}

TEST_F(Win32WindowTest, ClosingWithoutQuitWhenClosedDestroysTheWindowAndPostsNoQuit) {
  ProbeWindow window;
  ASSERT_TRUE(window.Open(L"close", 10, 10, 300, 200));
  HWND handle = window.handle();
  // Emptying the queue first means a WM_QUIT found afterwards can only come from this close.
  DrainMessages();
  int destroyedBefore = window.destroyedCalls;

  SendMessageW(handle, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(window.handle(), nullptr);
  // WM_DESTROY empties the handle before its Teardown, so OnDestroyed runs exactly once on a
  // close.
  EXPECT_EQ(window.destroyedCalls, destroyedBefore + 1);
  MSG quit;
  EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  // The object is still alive and counted, so closing its window keeps the class.
  EXPECT_TRUE(ClassRegistered());
}

TEST_F(Win32WindowTest, ClosingWithQuitWhenClosedPostsQuitWithExitCodeZero) {
  ProbeWindow window;
  ASSERT_TRUE(window.Open(L"quit", 10, 10, 300, 200));
  window.SetQuitWhenClosed(true);
  HWND handle = window.handle();
  DrainMessages();

  SendMessageW(handle, WM_CLOSE, 0, 0);
  MSG quit;
  ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  // The quit message's wParam carries PostQuitMessage's exit code.
  EXPECT_EQ(quit.wParam, 0u);
  EXPECT_FALSE(IsWindow(handle));
}

// What the window asked of DwmSetWindowAttribute. Wine's DWM keeps no
// title-bar attribute that could be read back, so the test stands where the
// window calls it: while a TitleBarTheme test runs, this program's import
// slot of DwmSetWindowAttribute points at a recorder, which then calls the
// system's own function.
struct AttributeCall {
  HWND window;
  DWORD attribute;
  BOOL value;
};
// Cleared in each TitleBarTheme SetUp, so it holds only the calls of the current test.
std::vector<AttributeCall> attributeCalls;

using SetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
// The system's function, saved from the import slot before it is replaced; the recorder forwards
// to it and TearDown puts it back.
SetWindowAttributeFn systemSetWindowAttribute = nullptr;

HRESULT WINAPI RecordDwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size) {
  // Records -1 for a value of any size other than a BOOL, so such calls never match TRUE or FALSE.
  attributeCalls.push_back({window, attribute, size == sizeof(BOOL) ? *static_cast<const BOOL*>(value) : -1});
  return systemSetWindowAttribute(window, attribute, value, size);
}

}  // namespace

// The import slot that the linker made for dwmapi's function.
extern "C" SetWindowAttributeFn __imp_DwmSetWindowAttribute;

namespace {

void SetImportSlot(SetWindowAttributeFn fn) {
  DWORD protection = 0;
  // The slot's page is made writable for the store and then given back its old protection.
  VirtualProtect(&__imp_DwmSetWindowAttribute, sizeof(fn), PAGE_READWRITE, &protection);
  __imp_DwmSetWindowAttribute = fn;
  VirtualProtect(&__imp_DwmSetWindowAttribute, sizeof(fn), protection, &protection);
}

class TitleBarTheme : public ThemeValue {
 protected:
  void SetUp() override {
    ThemeValue::SetUp();
    attributeCalls.clear();
    // The slot is read before it is overwritten; reading it afterwards would give the recorder
    // itself, which would then call itself.
    systemSetWindowAttribute = __imp_DwmSetWindowAttribute;
    SetImportSlot(&RecordDwmSetWindowAttribute);
  }
  void TearDown() override {
    // Pending messages are handled while the recorder and its forwarding pointer are still in
    // place, before the slot is restored.
    DrainMessages();
    SetImportSlot(systemSetWindowAttribute);
    // The theme value is restored last, undoing SetUp in reverse order.
    ThemeValue::TearDown();
  }
  // The dark-mode values set on `window` so far, in order.
  static std::vector<BOOL> DarkModeSet(HWND window) {
    std::vector<BOOL> values;
    for (const auto& call : attributeCalls)
      if (call.window == window && call.attribute == 20) values.push_back(call.value);
    return values;
  }
};

TEST_F(TitleBarTheme, OpenSetsTheDarkTitleBarFromTheThemeValue) {
  for (DWORD light : {0u, 1u}) {
    SetNumber(light);
    ProbeWindow window;
    ASSERT_TRUE(window.Open(L"theme", 10, 10, 300, 200));
    // Each opened window sets the attribute exactly once, TRUE for a light-theme value of 0 and
    // FALSE for 1.
    EXPECT_EQ(DarkModeSet(window.handle()), std::vector<BOOL>{light == 0 ? TRUE : FALSE}) << light;
  }
}

TEST_F(TitleBarTheme, AColourisationChangeReadsTheThemeValueAgainAndAppliesIt) {
  SetNumber(1);
  ProbeWindow window;
  ASSERT_TRUE(window.Open(L"theme", 10, 10, 300, 200));
  HWND handle = window.handle();

  SetNumber(0);
  EXPECT_EQ(SendMessageW(handle, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0), 0);
  // Open recorded FALSE for 1; the colourisation message reread 0 and added TRUE.
  EXPECT_EQ(DarkModeSet(handle), (std::vector<BOOL>{FALSE, TRUE}));

  // A value that cannot be read leaves the title bar as it is.
  Remove();
  EXPECT_EQ(SendMessageW(handle, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0), 0);
  EXPECT_EQ(DarkModeSet(handle), (std::vector<BOOL>{FALSE, TRUE}));

  SetNumber(7);
  SendMessageW(handle, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
  // 7 is neither missing nor 0, so a third call sets FALSE.
  EXPECT_EQ(DarkModeSet(handle), (std::vector<BOOL>{FALSE, TRUE, FALSE}));
}

}  // namespace
