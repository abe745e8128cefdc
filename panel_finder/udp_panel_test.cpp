// The panel finder screen in the headless tester, with real sockets on
// loopback: the test plays the panel (its socket receives the finder's
// requests) and sends the answers to the finder's socket. Nothing is sent
// to a broadcast address here.
#include "panel_finder/udp_panel.h"

#include <gtest/gtest.h>

#include <ctime>
#include <exception>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "panel_finder/panel_answer.h"
#include "platform/async/unhandled_error.h"
#include "platform/net/datagram_socket.h"
#include "platform/plugins/url_launcher.h"
#include "platform/ui/app.h"
#include "platform/ui/basic.h"
#include "platform/ui/flex.h"
#include "platform/ui/material/buttons.h"
#include "platform/ui/material/list_tile.h"
#include "platform/ui/material/list_view.h"
#include "platform/ui/material/scaffold.h"
#include "platform/ui/testing/widget_tester.h"
#include "platform/ui/text.h"

namespace app {
namespace {

namespace find = ui::testing::find;
using namespace std::chrono_literals;

// One list entry as its three texts read in tree order: the address title, the "From:" name line
// and the "At Time:" line.
struct Row {
  std::string address, name, time;
};

// A failed bind is rethrown, so the fixture fails while it is being built instead of holding an
// empty result; port 0 lets the system choose the port.
std::shared_ptr<net::DatagramSocket> bindLoopback(int port) {
  auto bound = net::DatagramSocket::bind("127.0.0.1", port, true, false, 1);
  if (bound.hasError()) std::rethrow_exception(bound.error());
  return bound.value();
}

// A port nobody holds now, for the finder's socket: the test must know it
// before the screen binds it.
int freeLoopbackPort() {
  // The probe is closed before the number is returned, so the screen's own bind of that port can
  // succeed. Because the panel's socket is already bound when this runs, the number found here
  // differs from the panel's port.
  auto probe = bindLoopback(0);
  const int port = probe->port();
  probe->close();
  return port;
}

// Today at the given local time of day.
std::chrono::system_clock::time_point localTimeOfDay(int hour, int minute, int second) {
  // Takes today's local date, replaces the time of day, and sets tm_isdst to -1 so that mktime
  // decides whether daylight saving applies. Example: localTimeOfDay(9, 5, 3) gives rows reading
  // "At Time:09:05:03".
  std::time_t now = std::time(nullptr);
  std::tm fields = *std::localtime(&now);
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  fields.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&fields));
}

// The page below the finder, as the records screen is: a button that opens it.
class BelowPage : public ui::StatelessWidget {
 public:
  explicit BelowPage(PanelFinderSettings settings) : settings_(std::move(settings)) {}
  ui::WidgetRef build(ui::BuildContext& context) const override {
    // The button's callback captures the context pointer and a copy of the settings, so
    // openPanelFinder pushes from this page's place in the navigator.
    ui::BuildContext* here = &context;
    PanelFinderSettings settings = settings_;
    return ui::Scaffold({
        .appBar = ui::AppBar({.title = ui::Text("Records below"),
                              .actions = {ui::TextButton({
                                  .onPressed = [here, settings] { openPanelFinder(*here, settings); },
                                  .child = ui::Text("Panel Finder"),
                              })}}),
    });
  }

 private:
  PanelFinderSettings settings_;
};

// Each test gets a new tester, a loopback socket that plays the panel and records every datagram
// it receives, a port set aside for the finder, and a fixed wall time. Unhandled errors are
// collected as text instead of reaching the previous handler, which the destructor puts back.
class PanelFinderScreen : public ::testing::Test {
 protected:
  PanelFinderScreen() : PanelFinderScreen(ui::testing::WidgetTesterOptions{}) {}
  explicit PanelFinderScreen(ui::testing::WidgetTesterOptions options) : tester(options) {
    // The handler is installed first, so every unhandled error from a bind, send or launch during
    // the test lands in `unhandled`.
    previousHandler = async::setUnhandledErrorHandler([this](const std::exception_ptr& e) {
      unhandled.push_back(async::describeError(e));
    });
    panel = bindLoopback(0);
    // Only read events are handled, and each receive that yields a datagram is appended, so
    // requests.size() counts the finder's sends that reached the panel.
    panel->listen([this](net::SocketEvent event) {
      if (event != net::SocketEvent::read) return;
      if (auto request = panel->receive()) requests.push_back(*request);
    });
    finderPort = freeLoopbackPort();
    wallTime = localTimeOfDay(9, 5, 3);
  }
  ~PanelFinderScreen() override {
    // The listener captures this fixture, so the socket is closed while the fixture is still
    // alive.
    panel->close();
    async::setUnhandledErrorHandler(previousHandler);
  }

  // Points the finder at loopback: it binds finderPort, sends its requests to the panel's port,
  // takes its time from wallTime, and writes its "sent" lines into diagnostics.
  PanelFinderSettings settings() {
    PanelFinderSettings s;
    s.bindAddress = "127.0.0.1";
    s.bindPort = finderPort;
    s.requestAddress = "127.0.0.1";
    s.requestPort = panel->port();
    // wallTime is read on every call, so a test that changes the field changes the time shown by
    // the next rebuild.
    s.wallClock = [this] { return wallTime; };
    s.diagnostics = &diagnostics;
    return s;
  }

  void open(PanelFinderSettings s) {
    // The app is built only on the first open; later opens push a new finder page onto the same
    // navigator. The page below keeps the settings of that first call, so settings passed later
    // are not used.
    if (!tester.binding().rootElement()) tester.pumpWidget(ui::MaterialApp({.home = BelowPage(s)}));
    tester.tap(find::text("Panel Finder"));
    // After this pump the finder's state has started, so a failed bind is already in `unhandled`
    // (AFailedBindIsReported relies on this).
    tester.pump();
  }
  void open() { open(settings()); }

  void exitFinder() {
    tester.tap(find::text("Exit"));
    // Pumping lets the pop and the state's dispose run before the test checks the page below.
    tester.pump();
  }

  void sendToFinder(const std::string& bytes) {
    panel->send(std::vector<uint8_t>(bytes.begin(), bytes.end()), "127.0.0.1", finderPort);
  }

  // Sends the answers, then one more whose entry shows that all before it
  // were handled (datagrams from one socket on loopback arrive in order).
  void deliver(const std::vector<std::string>& answers) {
    for (const auto& a : answers) sendToFinder(a);
    // The counter makes each marker unique, so a second deliver in one test waits for its own
    // marker and not for one already shown; the "~handled" prefix is what rows() filters out.
    const std::string marker = "~handled" + std::to_string(++markers_);
    sendToFinder(R"({"ip":")" + marker + R"(","name":""})");
    // runAsync waits for the real socket to deliver the datagrams; on failure the screen's
    // description is printed. pumpAndSettle then lets whatever the rebuild started finish before
    // rows are read.
    ASSERT_TRUE(tester.runAsync([&] { return tester.count(find::text(marker)) == 1; })) << tester.describeScreen();
    tester.pumpAndSettle();
  }

  // Sends one answer and waits until the screen shows `text`.
  void deliverShowing(const std::string& answer, const std::string& text) {
    sendToFinder(answer);
    // Waits on a text the answer itself produces, with no marker row added.
    ASSERT_TRUE(tester.runAsync([&] { return tester.count(find::text(text)) == 1; })) << tester.describeScreen();
    tester.pumpAndSettle();
  }

  // The rows the list has built, without the markers of deliver().
  std::vector<Row> rows() {
    std::vector<std::string> texts;
    // Every Text below any ListTile is collected in tree order; each tile is assumed to give
    // exactly three.
    for (auto* e : tester.findAll(find::descendant(find::byType<ui::ListTile>(), find::byType<ui::Text>())))
      texts.push_back(static_cast<const ui::Text&>(e->widget()).data());
    std::vector<Row> out;
    // The texts are grouped by three, and a final group shorter than three is dropped: 7 texts
    // give groups at 0 and 3 only. rfind(prefix, 0) == 0 is a prefix test, so marker rows are
    // skipped by their address text.
    for (size_t i = 0; i + 2 < texts.size(); i += 3)
      if (texts[i].rfind("~handled", 0) != 0) out.push_back({texts[i], texts[i + 1], texts[i + 2]});
    return out;
  }
  std::vector<std::string> addresses() {
    std::vector<std::string> out;
    for (const auto& r : rows()) out.push_back(r.address);
    return out;
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& r : rows()) out.push_back(r.name);
    return out;
  }

  std::vector<std::string> launchedUrls() {
    std::vector<std::string> out;
    // Every call the engine recorded on the URL-launcher channel, in order, whether or not a
    // handler answered it, so a failed launch still appears here.
    for (const auto& call : tester.engine().channelCalls())
      if (call.channel == plugins::kUrlLauncherChannel) out.push_back(call.argument);
    return out;
  }
  void answerLaunchesLikeThePlugin() {
    // Every launch is answered with success, so the only unhandled errors left in a test come from
    // addresses that cannot be launched.
    tester.engine().setChannelHandler(plugins::kUrlLauncherChannel,
                                      [](const std::string&, const std::string&, auto reply) { reply->success("true"); });
  }

  ui::testing::WidgetTester tester;
  async::UnhandledErrorHandler previousHandler;
  std::vector<std::string> unhandled;
  std::shared_ptr<net::DatagramSocket> panel;
  std::vector<net::Datagram> requests;
  int finderPort = 0;
  std::ostringstream diagnostics;
  std::chrono::system_clock::time_point wallTime;

 private:
  // The number of markers sent so far, which names the next one.
  int markers_ = 0;
};

// The first tick comes one full period after opening: nothing at 4999 ms, one "sent" at 5000 ms,
// three after 15 s. The wait on requests is needed because the datagrams travel through real
// sockets, and the exact count of 3 shows that nothing is sent at open.
TEST_F(PanelFinderScreen, WithoutAnswersTheListStaysEmptyAndEveryFiveSecondsARequestIsSent) {
  open();
  EXPECT_TRUE(findsOneWidget(tester, find::text("UdpPanel")));
  EXPECT_EQ(tester.count(find::byType<ui::ListTile>()), 0u);

  tester.pump(4999ms);
  EXPECT_EQ(diagnostics.str(), "") << "nothing is sent before the first period has passed";
  tester.pump(1ms);
  EXPECT_EQ(diagnostics.str(), "sent\n");
  tester.pump(5s);
  tester.pump(5s);
  EXPECT_EQ(diagnostics.str(), "sent\nsent\nsent\n");

  ASSERT_TRUE(tester.runAsync([&] { return requests.size() >= 3; }));
  EXPECT_EQ(requests.size(), 3u);
  for (const auto& request : requests) {
    EXPECT_EQ(request.data, (std::vector<uint8_t>{0x70, 0x61, 0x6E, 0x6E, 0x65, 0x6C, 0x3F}));
    EXPECT_EQ(request.port, finderPort) << "requests leave from the finder's own socket";
  }
  EXPECT_EQ(tester.count(find::byType<ui::ListTile>()), 0u);
  EXPECT_TRUE(unhandled.empty());
}

TEST_F(PanelFinderScreen, IsDrawnInTheDarkSchemeWithItsBarAndARoundedThinFrame) {
  open();
  // Each flag is set by any painted item that matches; the frame must start below the bar, so no
  // rectangle of the bar itself counts.
  bool background = false, bar = false, frame = false;
  for (const auto& painted : tester.paintedItems()) {
    const auto& item = painted.item;
    if (item.op == TM_DRAW_RECT && item.color == 0xFF151518 && painted.rect.height() >= 600) background = true;
    if (item.op == TM_DRAW_RECT && item.color == 0xFF282B40 && painted.rect.top == 0 &&
        painted.rect.height() == ui::AppBar::kHeight)
      bar = true;
    if (item.op == TM_DRAW_BORDER && item.radius > 0 && item.strokeWidth <= 2 && painted.rect.top > ui::AppBar::kHeight)
      frame = true;
  }
  EXPECT_TRUE(background);
  EXPECT_TRUE(bar);
  EXPECT_TRUE(frame);
  EXPECT_EQ(tester.paintedText("UdpPanel").color, ui::Colors::white);
  EXPECT_GT(tester.paintedText("Exit").rect.left, tester.paintedText("UdpPanel").rect.right) << "Exit at the bar's end";
}

// `name` becomes the test's suffix through the instantiation's name lambda; `addresses` and
// `names` are the list's rows in order after every answer, markers excluded.
struct AnswerCase {
  const char* name;
  std::vector<std::string> answers;
  std::vector<std::string> addresses;
  std::vector<std::string> names;
};

class Answers : public PanelFinderScreen, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, AddOrUpdateTheListedPanels) {
  open();
  // deliver returns only after the marker sent behind the answers is shown, so the checks see the
  // list after every answer was handled.
  deliver(GetParam().answers);
  EXPECT_EQ(addresses(), GetParam().addresses);
  EXPECT_EQ(names(), GetParam().names);
  EXPECT_TRUE(unhandled.empty());
}

// The name line of fallback entries, held as a std::string so it fits the cases' `names` vectors.
const std::string kFallback = kFallbackDisplayText;

INSTANTIATE_TEST_SUITE_P(
    Datagrams, Answers,
    ::testing::Values(
        AnswerCase{"SameIpUpdatesItsEntryInPlace",
                   {R"({"ip":"10.0.0.5","name":"Door A"})", R"({"ip":"10.0.0.6","name":"Gate"})",
                    R"({"ip":"10.0.0.5","name":"Door B"})"},
                   {"10.0.0.5", "10.0.0.6"},
                   {"From:Door B", "From:Gate"}},
        AnswerCase{"AnIpDifferentOnlyInLetterCaseIsANewEntry",
                   {R"({"ip":"door.local","name":"a"})", R"({"ip":"DOOR.local","name":"b"})"},
                   {"door.local", "DOOR.local"},
                   {"From:a", "From:b"}},
        AnswerCase{"MissingNameOrIpReadsNull",
                   {R"({"ip":"10.0.0.5"})", R"({"name":"x"})", R"({"name":"y","other":1})"},
                   {"10.0.0.5", "null"},
                   {"From:null", "From:y"}},
        AnswerCase{"ValuesOfOtherTypesGiveTheirText",
                   {R"({"ip":7,"name":true})", R"({"ip":null,"name":-12})"},
                   {"7", "null"},
                   {"From:true", "From:-12"}},
        AnswerCase{"AnIpOtherThanTheSendersIsListedUnderItsIp",
                   {R"({"ip":"192.168.1.20","name":"far"})"},
                   {"192.168.1.20"},
                   {"From:far"}},
        AnswerCase{"JsonThatIsNoObjectChangesNothing",
                   {"[1,2]", "42", "true", "null", R"("text")"},
                   {},
                   {}},
        AnswerCase{"AnEmptyDatagramIsAFallbackEntry", {""}, {"127.0.0.1: "}, {kFallback}},
        AnswerCase{"TextThatIsNoJsonIsAFallbackEntryWithTheSender", {"hello"}, {"127.0.0.1: hello"}, {kFallback}},
        AnswerCase{"AnObjectFollowedByAZeroByteIsAFallbackEntryWithTheWholeText",
                   {std::string(R"({"ip":"a","name":"b"})") + '\0'},
                   {std::string("127.0.0.1: ") + R"({"ip":"a","name":"b"})" + '\0'},
                   {kFallback}},
        AnswerCase{"Utf8BytesAreReadAsOneCharacterEach",
                   {"{\"ip\":\"10.0.0.9\",\"name\":\"\xC3\xA9\"}"},
                   {"10.0.0.9"},
                   {"From:\xC3\x83\xC2\xA9"}},  // U+00C3 U+00A9, not U+00E9
        AnswerCase{"EscapesInStringsAreResolved",
                   {R"({"ip":"10.0.0.9","name":"caf\u00e9 \"7\""})"},
                   {"10.0.0.9"},
                   {"From:caf\xC3\xA9 \"7\""}}),
    [](const auto& info) { return std::string(info.param.name); });

// The time line shows the wall clock at the list's last rebuild, as two-digit hours, minutes and
// seconds, and every row shares it, because each arriving datagram rebuilds all rows.
TEST_F(PanelFinderScreen, RowsShowTheAddressLargeTheNameSmallInGreyAndTheTimeOfTheirBuild) {
  open();
  deliverShowing(R"({"ip":"10.0.0.5","name":"Door"})", "From:Door");
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(rows()[0].time, "At Time:09:05:03");
  EXPECT_EQ(tester.paintedText("10.0.0.5").fontSize, 18);
  const auto name = tester.paintedText("From:Door");
  EXPECT_EQ(name.fontSize, 14);
  EXPECT_EQ(name.color, ui::Colors::grey);
  EXPECT_LT(tester.paintedText("10.0.0.5").rect.top, name.rect.top);
  EXPECT_LT(name.rect.top, tester.paintedText("At Time:09:05:03").rect.top);
  EXPECT_EQ(name.rect.left, tester.paintedText("At Time:09:05:03").rect.left);

  // The time is that of the last rebuild: it stays until a datagram arrives.
  wallTime = localTimeOfDay(14, 5, 3);
  // Two seconds are shorter than a tick period and no datagram arrives, so nothing rebuilds the
  // rows and the old time stays.
  tester.pump(2s);
  EXPECT_EQ(rows()[0].time, "At Time:09:05:03");
  deliverShowing(R"({"ip":"10.0.0.6","name":"Gate"})", "From:Gate");
  ASSERT_EQ(rows().size(), 2u);
  // The first row shows the new time too: it was rebuilt along with the new one.
  EXPECT_EQ(rows()[0].time, "At Time:14:05:03");
  EXPECT_EQ(rows()[1].time, "At Time:14:05:03");
}

TEST_F(PanelFinderScreen, TheRealClockGivesHoursMinutesAndSecondsOfTwoDigits) {
  PanelFinderSettings s = settings();
  s.wallClock = [] { return std::chrono::system_clock::now(); };
  open(s);
  deliver({R"({"ip":"10.0.0.5","name":"Door"})"});
  ASSERT_EQ(rows().size(), 1u);
  // The pattern requires leading zeros, so 9 h reads "09", and bounds each field to its range.
  EXPECT_TRUE(std::regex_match(rows()[0].time, std::regex("At Time:([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]")))
      << rows()[0].time;
}

TEST_F(PanelFinderScreen, AClickOnAnAddressOpensItsHttpPageWhenItIsAValidHost) {
  answerLaunchesLikeThePlugin();
  open();
  deliver({R"({"ip":"192.168.1.20","name":"v4"})", R"({"ip":"Door.LOCAL","name":"name"})",
           R"({"ip":"fe80::1","name":"v6"})", R"({"ip":"192.168.1.20:8080","name":"port"})", "hello"});

  const struct {
    std::string address;
    std::vector<std::string> urls;  // all launches so far
    size_t errors;                  // unhandled errors so far
  } clicks[] = {
      {"192.168.1.20", {"http://192.168.1.20/"}, 0},
      {"Door.LOCAL", {"http://192.168.1.20/", "http://door.local/"}, 0},
      {"fe80::1", {"http://192.168.1.20/", "http://door.local/", "http://[fe80::1]/"}, 0},
      {"192.168.1.20:8080", {"http://192.168.1.20/", "http://door.local/", "http://[fe80::1]/"}, 1},
      {"127.0.0.1: hello", {"http://192.168.1.20/", "http://door.local/", "http://[fe80::1]/"}, 2},
      {"192.168.1.20",
       {"http://192.168.1.20/", "http://door.local/", "http://[fe80::1]/", "http://192.168.1.20/"},
       2},
  };
  for (const auto& click : clicks) {
    tester.tap(find::text(click.address));
    tester.pump();
    EXPECT_EQ(launchedUrls(), click.urls) << click.address;
    EXPECT_EQ(unhandled.size(), click.errors) << click.address;
  }
  // The first error names the rejected address.
  EXPECT_NE(unhandled.at(0).find("192.168.1.20:8080"), std::string::npos) << unhandled.at(0);

  // Only the title reacts: the name and the time line open nothing.
  tester.tap(find::text("From:v4"));
  tester.tapAt(tester.getCenter(find::text("From:v4")) + ui::Offset{0, 17});  // its time line
  const ui::Rect title = tester.getRect(find::text("192.168.1.20"));
  tester.tapAt({title.right + 60, title.top + 8});  // beside the title, in its row
  tester.pump();
  EXPECT_EQ(launchedUrls().size(), 4u);
  EXPECT_TRUE(findsOneWidget(tester, find::text("UdpPanel")));
}

// With no handler on the channel, the call is still recorded but fails, giving exactly one
// unhandled error; the next deliver shows that the socket still receives afterwards.
TEST_F(PanelFinderScreen, AFailedLaunchIsReportedAsUnhandledAndTheScreenGoesOn) {
  // No URL-launcher plug-in answers the channel.
  open();
  deliver({R"({"ip":"10.0.0.5","name":"Door"})"});
  tester.tap(find::text("10.0.0.5"));
  tester.pump();
  EXPECT_EQ(launchedUrls(), std::vector<std::string>{"http://10.0.0.5/"});
  ASSERT_EQ(unhandled.size(), 1u);
  deliver({R"({"ip":"10.0.0.6","name":"Gate"})"});
  EXPECT_EQ(addresses(), (std::vector<std::string>{"10.0.0.5", "10.0.0.6"}));
}

// After Exit, ten seconds bring no "sent", so the timer is gone. Reopening makes a new state with
// an empty list and binds the same finderPort again, which succeeds here only because the first
// socket was closed. Diagnostics are still empty at reopening, so one period later they hold
// exactly one line.
TEST_F(PanelFinderScreen, ExitReturnsToThePageBelowAndReopeningStartsEmptyAndBindsAgain) {
  open();
  EXPECT_EQ(tester.count(find::byType<ui::BackButton>()), 0u) << "Exit is the only way back";
  deliver({R"({"ip":"10.0.0.5","name":"Door"})"});
  ASSERT_EQ(rows().size(), 1u);

  exitFinder();
  EXPECT_TRUE(findsOneWidget(tester, find::text("Records below")));
  EXPECT_TRUE(findsNothing(tester, find::text("UdpPanel")));
  tester.pump(10s);
  EXPECT_EQ(diagnostics.str(), "") << "the timer ended with the screen";

  open();
  EXPECT_TRUE(findsOneWidget(tester, find::text("UdpPanel")));
  EXPECT_EQ(tester.count(find::byType<ui::ListTile>()), 0u);
  deliver({R"({"ip":"10.0.0.6","name":"Gate"})"});
  EXPECT_EQ(addresses(), std::vector<std::string>{"10.0.0.6"});
  tester.pump(5s);
  EXPECT_EQ(diagnostics.str(), "sent\n");
  EXPECT_TRUE(unhandled.empty());
}

// The bind error is recorded as soon as the screen opens and names both the failure and the
// address. Ticks still write "sent" although nothing can be sent, no rows appear, and Exit still
// works.
TEST_F(PanelFinderScreen, AFailedBindIsReportedAndTheScreenStillTicksAndExits) {
  PanelFinderSettings s = settings();
  s.bindAddress = "256.0.0.1";  // no IPv4 address: refused on every platform
  open(s);
  ASSERT_EQ(unhandled.size(), 1u);
  EXPECT_NE(unhandled[0].find("Failed to create datagram socket"), std::string::npos) << unhandled[0];
  EXPECT_NE(unhandled[0].find("256.0.0.1"), std::string::npos) << unhandled[0];
  tester.pump(5s);
  EXPECT_EQ(diagnostics.str(), "sent\n");
  EXPECT_EQ(tester.count(find::byType<ui::ListTile>()), 0u);
  exitFinder();
  EXPECT_TRUE(findsOneWidget(tester, find::text("Records below")));
}

// Each of the two ticks fails on its own and reports it, and diagnostics stay empty, so "sent" is
// written only after a send succeeds. Receiving is unaffected, as the answer that is still listed
// shows.
TEST_F(PanelFinderScreen, AFailedSendEndsOnlyItsTickAndIsReportedAsUnhandled) {
  PanelFinderSettings s = settings();
  s.requestAddress = "256.0.0.1";  // the system cannot send there
  open(s);
  tester.pump(5s);
  tester.pump(5s);
  ASSERT_EQ(unhandled.size(), 2u) << "each tick tries again";
  EXPECT_NE(unhandled[0].find("256.0.0.1"), std::string::npos) << unhandled[0];
  EXPECT_EQ(diagnostics.str(), "") << "a tick that failed does not say it sent";
  deliverShowing(R"({"ip":"10.0.0.5","name":"Door"})", "From:Door");
  EXPECT_EQ(addresses(), std::vector<std::string>{"10.0.0.5"});
}

class SmallWindow : public PanelFinderScreen {
 protected:
  // A 600 × 300 window is short enough that eight rows overflow the list, so the scroll position
  // can be checked.
  SmallWindow() : PanelFinderScreen(ui::testing::WidgetTesterOptions{.windowSize = {600, 300}}) {}
};

TEST_F(SmallWindow, EachAnswerScrollsTheListToItsEnd) {
  open();
  // Answers go one at a time, each waited for by item count and settled, so each rebuild scrolls
  // before the next answer arrives.
  for (int i = 1; i <= 8; ++i) {
    const std::string ip = "10.0.0." + std::to_string(i);
    sendToFinder(R"({"ip":")" + ip + R"(","name":"p"})");
    ASSERT_TRUE(tester.runAsync([&] {
      return tester.widget<ui::ListView>(find::byType<ui::ListView>()).options().itemCount == i;
    }));
    tester.pumpAndSettle();
  }
  auto visible = [&](const std::string& text) {
    for (const auto& t : tester.paintedTexts())
      if (t.text == text && t.visible) return true;
    return false;
  };
  EXPECT_FALSE(visible("10.0.0.1")) << tester.describeScreen();
  // The end of the list as it was laid out before the last answer's row came.
  EXPECT_TRUE(visible("10.0.0.7")) << tester.describeScreen();
}

}  // namespace
}  // namespace app
