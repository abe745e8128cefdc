// The mouse wheel over the real program's two lists, with real input
// (SendInput, through the system's input queue as a wheel's notches come)
// and what the screen shows: a quick spin of ten notches ends where ten
// single notches end, and it is drawn at once, not notch by notch.
//
// The program runs in a network namespace of its own (as a DESKTOP test,
// this test program runs there, with a Wine server and a display of its
// own, through scripts/wine-own-prefix --netns): the panel finder
// broadcasts, and the answers it lists are sent here on loopback. The
// display is this test's alone, so pictures read from the screen show only
// the program.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/program_test_support.h"
#include "platform/dialogs/dialog_windows_test_support.h"
#include "platform/engine/engine_test_support.h"
#include "platform/sqlite/binding.h"
#include "platform/sqlite/sqlite_connection.h"

namespace {

namespace fs = std::filesystem;
using namespace host_test;
using std::chrono::milliseconds;

constexpr int kNotches = 10;

// A rectangle of the screen, as shown.
struct Picture {
  RECT area{};
  std::vector<uint32_t> pixels;
  int width() const { return area.right - area.left; }
  int height() const { return area.bottom - area.top; }
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width() + x]; }
  bool operator==(const Picture& other) const { return pixels == other.pixels; }
};

Picture grab(const RECT& area) {
  HDC screen = GetDC(nullptr);
  Picture picture{area, engine::test::copyPixels(screen, area.left, area.top, area.right - area.left,
                                                 area.bottom - area.top)};
  ReleaseDC(nullptr, screen);
  return picture;
}

int red(uint32_t p) { return (p >> 16) & 0xFF; }
int green(uint32_t p) { return (p >> 8) & 0xFF; }
int blue(uint32_t p) { return p & 0xFF; }

// The scrollbar thumb: the theme's white at 40 % over the dark background.
bool isThumb(uint32_t p) {
  return std::abs(red(p) - 0x72) < 14 && std::abs(green(p) - 0x72) < 14 && std::abs(blue(p) - 0x74) < 14;
}

// The records database: table `data` with `count` records.
void makeDatabase(const fs::path& file, const fs::path& sqliteLibrary, int count) {
  auto binding = sqlite::Binding::load(sqliteLibrary);
  auto db = sqlite::SqliteConnection::open(*binding, file.string());
  db->run("CREATE TABLE data (UID TEXT UNIQUE, Name TEXT, Grp TEXT, AccTime TEXT, Notes TEXT, Grp2 TEXT)", {});
  db->run("BEGIN", {});
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    db->run("INSERT INTO data VALUES (?, ?, ?, ?, ?, ?)",
            {sqlite::Value("U" + n), sqlite::Value("Person " + n), sqlite::Value("G" + std::to_string(i % 7)),
             sqlite::Value(std::to_string(i % 24) + ":00"), sqlite::Value("n"), sqlite::Value("g")});
  }
  db->run("COMMIT", {});
}

// Where two pictures of one area differ, for a failure's message.
std::string Difference(const Picture& a, const Picture& b) {
  int top = -1, bottom = -1, count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.at(x, y) != b.at(x, y)) {
        if (top < 0) top = y;
        bottom = y;
        ++count;
      }
  if (count == 0) return "";
  return "; " + std::to_string(count) + " pixels differ, rows " + std::to_string(top) + " to " +
         std::to_string(bottom) + " of " + std::to_string(a.height());
}

class ProgramWheel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_THROW(makeDatabase(database_, folder_.path() / "sqlite3.dll", 2000));
    ASSERT_TRUE(program_.started());
    window_ = WaitForMainWindow(program_);
    ASSERT_NE(window_, nullptr) << program_.output();
    view_ = GetWindow(window_, GW_CHILD);
    ASSERT_NE(view_, nullptr);
    SetForegroundWindow(window_);
    RECT client{};
    GetClientRect(view_, &client);
    width_ = client.right;
    height_ = client.bottom;
    ASSERT_GT(width_, 600);
    ASSERT_GT(height_, 400);
  }

  // A rectangle of the view (client pixels) on the screen.
  RECT onScreen(int left, int top, int right, int bottom) const {
    POINT a{left, top}, b{right, bottom};
    ClientToScreen(view_, &a);
    ClientToScreen(view_, &b);
    return {a.x, a.y, b.x, b.y};
  }
  RECT wholeView() const { return onScreen(0, 0, width_, height_); }

  void moveTo(POINT client) const {
    ClientToScreen(view_, &client);
    SetCursorPos(client.x, client.y);
  }
  void click(POINT client) const {
    moveTo(client);
    std::this_thread::sleep_for(milliseconds(100));
    INPUT press[2] = {};
    press[0].type = press[1].type = INPUT_MOUSE;
    press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, press, sizeof(INPUT));
  }
  // One notch; a positive count turns the wheel away from the user.
  static void notch(int direction) {
    INPUT turn{};
    turn.type = INPUT_MOUSE;
    turn.mi.dwFlags = MOUSEEVENTF_WHEEL;
    turn.mi.mouseData = static_cast<DWORD>(direction * WHEEL_DELTA);
    SendInput(1, &turn, sizeof(INPUT));
  }

  // The picture once it has stopped changing (an animation, a load, a
  // scroll in progress have ended).
  Picture settled(const RECT& area) const {
    Picture last = grab(area);
    int same = 0;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (same < 3 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(milliseconds(200));
      Picture now = grab(area);
      same = now == last ? same + 1 : 0;
      last = std::move(now);
    }
    return last;
  }
  // The first picture that differs from `before`, looked at as often as
  // the screen can be read.
  Picture firstChange(const RECT& area, const Picture& before) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);  // a hang guard
    Picture now = grab(area);
    while (now == before && std::chrono::steady_clock::now() < deadline) now = grab(area);
    return now;
  }

  // The column of the scrollbar thumb within the right edge of `area`
  // (where the list's scrollbar is), or -1.
  int thumbColumn(const RECT& area) const {
    const Picture picture = grab(area);
    int best = -1, bestCount = 0;
    for (int x = std::max(0, picture.width() - 40); x < picture.width(); ++x) {
      int count = 0;
      for (int y = 0; y < picture.height(); ++y) count += isThumb(picture.at(x, y)) ? 1 : 0;
      if (count > bestCount) best = x, bestCount = count;
    }
    return bestCount >= 10 ? best : -1;
  }
  // Waits for a scrollbar (the list is longer than its view) and for the
  // list to settle; the thumb's column, or -1.
  int waitForScrollbar(const RECT& area) const {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    int thumb = thumbColumn(area);
    while (thumb < 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(milliseconds(200));
      thumb = thumbColumn(area);
    }
    settled(area);
    return thumbColumn(area);
  }

  // Ten single notches (each once the last is on screen), back again, then
  // ten notches within half a second while the program is busy (its thread
  // held, as a long frame holds it): the list, seen through `watched`, must
  // end where the single notches ended, and get there at once, not notch
  // by notch.
  void spinAndCompare(const RECT& watched, POINT pointer, int direction) {
    moveTo(pointer);
    const Picture start = settled(watched);
    Picture shown = start;
    for (int i = 0; i < kNotches; ++i) {
      notch(direction);
      firstChange(watched, shown);
      shown = settled(watched);
    }
    const Picture single = shown;
    ASSERT_FALSE(single == start) << "ten single notches did not move the list";
    for (int i = 0; i < kNotches; ++i) {
      notch(-direction);
      firstChange(watched, shown);
      shown = settled(watched);
    }
    ASSERT_TRUE(shown == start) << "ten notches back did not bring the list back";

    ASSERT_NE(SuspendThread(program_.mainThread()), static_cast<DWORD>(-1));
    for (int i = 0; i < kNotches; ++i) {
      notch(direction);
      std::this_thread::sleep_for(milliseconds(40));
    }
    ResumeThread(program_.mainThread());
    // Every picture the screen shows until it shows where the single
    // notches ended (or settles elsewhere), looked at as often as it can be
    // read. A busy machine may take a while: the count, not the time, is
    // what tells notch by notch from at once.
    int steps = 0;
    Picture last = start;
    auto quietSince = std::chrono::steady_clock::now();
    const auto deadline = quietSince + std::chrono::seconds(30);  // a hang guard
    while (!(last == single && std::chrono::steady_clock::now() - quietSince > milliseconds(800)) &&
           std::chrono::steady_clock::now() - quietSince < std::chrono::seconds(10) &&
           std::chrono::steady_clock::now() < deadline) {
      Picture now = grab(watched);
      if (now == last) continue;
      ++steps;
      last = std::move(now);
      quietSince = std::chrono::steady_clock::now();
    }
    EXPECT_TRUE(last == single) << "a quick spin of ten notches did not end where ten single notches end"
                                << Difference(last, single);
    // Read notch by notch, the spin would be drawn in about ten steps, or
    // twenty; read at once, in one (two on a machine so busy that the
    // program's thread pauses for longer than a frame may wait for input).
    EXPECT_LE(steps, 2) << "the quick spin was drawn notch by notch, behind the wheel: in " << steps << " steps";
  }

  ProgramCopy folder_;
  fs::path database_ = folder_.path() / "records.db";
  RunningProgram program_{folder_.path()};
  HWND window_ = nullptr;
  HWND view_ = nullptr;
  int width_ = 0, height_ = 0;
};

// The centre of the pixels in the view's bar band that `match` picks.
std::optional<POINT> findInBar(const Picture& view, bool (*match)(uint32_t)) {
  long sumX = 0, sumY = 0, count = 0;
  for (int y = 0; y < 56 && y < view.height(); ++y) {
    for (int x = 0; x < view.width(); ++x) {
      if (match(view.at(x, y))) sumX += x, sumY += y, ++count;
    }
  }
  if (count < 10) return std::nullopt;
  return POINT{static_cast<LONG>(sumX / count), static_cast<LONG>(sumY / count)};
}

bool selectFileRed(uint32_t p) { return red(p) > 200 && green(p) < 110 && blue(p) < 100; }

TEST_F(ProgramWheel, AQuickSpinScrollsTheRecordListAsFarAsTenSingleNotches) {
  const std::optional<POINT> selectFile = findInBar(settled(wholeView()), selectFileRed);
  ASSERT_TRUE(selectFile.has_value()) << "no red \"Select file\" in the bar";
  click(*selectFile);
  HWND dialog = dialogs::test::waitForDialogOf(program_.id(), kPatience);
  ASSERT_NE(dialog, nullptr) << "the file dialog did not open\n" << program_.output();
  HWND name = GetDlgItem(dialog, 0x47C);  // the file-name box
  if (!name) name = GetDlgItem(dialog, 0x480);
  const std::wstring path = database_.wstring();
  SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));

  // The first of the three panels, below its heading: the list.
  const int panel = width_ / 3;
  const RECT list = onScreen(0, 125, panel, height_ - 10);
  const int thumb = waitForScrollbar(list);
  ASSERT_GE(thumb, 0) << "no scrollable list of 2,000 records\n" << program_.output();
  // On the scrollbar's strip, below its thumb: no entry is hovered there,
  // so only the scrolling changes the picture.
  spinAndCompare(list, POINT{thumb, (list.bottom - list.top) / 2 + 125}, -1);
}

bool brightText(uint32_t p) { return red(p) > 200 && green(p) > 200 && blue(p) > 200; }

TEST_F(ProgramWheel, AQuickSpinScrollsThePanelFindersListAsFarAsTenSingleNotches) {
  // The panel finder broadcasts once it is open: only where that stays in
  // a namespace of this test's own.
  ASSERT_NE(std::getenv("TOLVEN_OWN_NETWORK_NAMESPACE"), nullptr)
      << "runs only through scripts/wine-own-prefix --netns, in a network namespace of its own";
  // "Panel Finder", the last of the bar's buttons: its right end is the
  // rightmost bright text of the bar.
  const Picture view = settled(wholeView());
  int right = -1, top = 0;
  for (int y = 0; y < 56; ++y)
    for (int x = 0; x < view.width(); ++x)
      if (brightText(view.at(x, y)) && x > right) right = x, top = y;
  ASSERT_GT(right, width_ / 2) << "no bar buttons";
  click(POINT{right - 30, top});
  std::this_thread::sleep_for(milliseconds(1500));

  WSADATA wsa;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &wsa), 0);
  SOCKET panel = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  ASSERT_NE(panel, INVALID_SOCKET);
  sockaddr_in finder{};
  finder.sin_family = AF_INET;
  finder.sin_port = htons(4445);
  finder.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (int i = 1; i <= 60; ++i) {
    const std::string answer =
        "{\"ip\":\"10.9.0." + std::to_string(i) + "\",\"name\":\"Door " + std::to_string(i) + "\"}";
    sendto(panel, answer.data(), static_cast<int>(answer.size()), 0, reinterpret_cast<const sockaddr*>(&finder),
           sizeof finder);
    std::this_thread::sleep_for(milliseconds(10));
  }
  closesocket(panel);
  WSACleanup();

  // The list fills the page below the bar; each answer scrolled it to its
  // end. The rows show the time they were built at, so what is compared
  // is the scrollbar's strip, where the thumb shows how far the list is.
  const RECT page = onScreen(0, 70, width_, height_);
  const int thumb = waitForScrollbar(page);
  ASSERT_GE(thumb, 0) << "no scrollable list of 60 panels\n" << program_.output();
  const RECT strip = onScreen(thumb - 3, 70, thumb + 4, height_);
  spinAndCompare(strip, POINT{thumb, 70 + 20}, +1);
}

}  // namespace
