// The finder with its real addresses (port 4445, broadcast to
// 255.255.255.255:4446), end to end with a panel, inside a network namespace
// that this test creates and removes: the parent test sets it up and runs
// this same program inside it with a filter that selects the child test.
// Nothing is broadcast on the machine's own network.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "panel_finder/udp_panel.h"
#include "platform/net/datagram_socket.h"
#include "platform/net/netns_test_support.h"
#include "platform/ui/app.h"
#include "platform/ui/testing/widget_tester.h"

namespace app {
namespace {

using namespace std::chrono_literals;
namespace find = ui::testing::find;

constexpr const char* kChildVariable = "TOLVEN_PANEL_PARENT_NAMESPACE";

TEST(PanelFinderBroadcast, FindsAPanelInsideANamespaceOfItsOwn) {
  net::testing::runChildTestInOwnNamespace({.childVariable = kChildVariable,
                                            .namespacePrefix = "tolven-panel-test-",
                                            .subnet = "10.202.0",
                                            .childFilter = "PanelFinderBroadcastInside.*"});
}

TEST(PanelFinderBroadcastInside, TheBroadcastRequestIsAnsweredAndThePanelListed) {
  const char* parent = std::getenv(kChildVariable);
  if (!parent) GTEST_SKIP() << "runs inside the namespace that PanelFinderBroadcast creates";
  ASSERT_NE(net::testing::currentNetworkNamespace(), parent)
      << "not inside a namespace of its own: refusing to broadcast";

  ui::testing::WidgetTester tester;
  auto panelBind = net::DatagramSocket::bind("0.0.0.0", 4446, true, false, 1);
  ASSERT_TRUE(panelBind.hasValue()) << async::describeError(panelBind.error());
  auto panel = panelBind.value();
  int requests = 0;
  panel->listen([&](net::SocketEvent event) {
    if (event != net::SocketEvent::read) return;
    auto request = panel->receive();
    if (!request || std::string(request->data.begin(), request->data.end()) != "pannel?" || request->port != 4445)
      return;
    ++requests;
    const std::string answer = R"({"ip":"10.202.0.9","name":"Front door"})";
    panel->send(std::vector<uint8_t>(answer.begin(), answer.end()), request->address, request->port);
  });

  std::ostringstream diagnostics;
  PanelFinderSettings settings;  // the real addresses and ports
  settings.diagnostics = &diagnostics;
  tester.pumpWidget(ui::MaterialApp({.home = UdpPanel(settings)}));
  tester.pump(5s);
  EXPECT_EQ(diagnostics.str(), "sent\n");
  ASSERT_TRUE(tester.runAsync([&] { return tester.count(find::text("From:Front door")) == 1; }))
      << tester.describeScreen();
  EXPECT_TRUE(findsOneWidget(tester, find::text("10.202.0.9")));
  EXPECT_GE(requests, 1);
  panel->close();
}

}  // namespace
}  // namespace app
