// The finder with its real addresses (port 4445, broadcast to
// 255.255.255.255:4446), end to end with a panel, inside a network namespace
// that this test creates and removes: the parent test sets it up and runs
// this same program inside it with a filter that selects the child test.
// Nothing is broadcast on the machine's own network.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "panel_finder/udp_panel.h"
#include "platform/net/datagram_socket.h"
#include "platform/ui/app.h"
#include "platform/ui/testing/widget_tester.h"

namespace app {
namespace {

using namespace std::chrono_literals;
namespace find = ui::testing::find;

constexpr const char* kChildVariable = "TOLVEN_PANEL_PARENT_NAMESPACE";

std::string ownNamespace() {
  struct stat info{};
  if (stat("/proc/self/ns/net", &info) != 0) return "";
  return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

std::string runAndCapture(const std::string& command, int& status) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) {
    status = -1;
    return output;
  }
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  status = pclose(pipe);
  return output;
}

TEST(PanelFinderBroadcast, FindsAPanelInsideANamespaceOfItsOwn) {
  if (std::getenv(kChildVariable)) GTEST_SKIP() << "this is the run inside the namespace";
  if (geteuid() != 0) GTEST_SKIP() << "creating a network namespace needs root";
  if (run("ip -V") != 0) GTEST_SKIP() << "the ip tool (iproute2) is missing";

  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  const std::string ns = "tolven-panel-test-" + std::to_string(getpid());
  ASSERT_EQ(run("ip netns add " + ns), 0) << "cannot create network namespace " << ns;
  struct Remove {
    std::string ns;
    ~Remove() { run("ip netns delete " + ns); }
  } remove{ns};

  // A veth pair with a default route gives the limited broadcast a way out;
  // the kernel also hands each local broadcast to the namespace's own listeners.
  for (std::string step : {"link set lo up", "link add v0 type veth peer name v1", "addr add 10.202.0.1/24 dev v0",
                           "addr add 10.202.0.2/24 dev v1", "link set v0 up", "link set v1 up",
                           "route add default dev v0"})
    ASSERT_EQ(run("ip -n " + ns + " " + step), 0) << step;

  int status = 0;
  const std::string output = runAndCapture(std::string(kChildVariable) + "=" + ownNamespace() + " ip netns exec " +
                                               ns + " " + self + " --gtest_filter=PanelFinderBroadcastInside.*",
                                           status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}

TEST(PanelFinderBroadcastInside, TheBroadcastRequestIsAnsweredAndThePanelListed) {
  const char* parent = std::getenv(kChildVariable);
  if (!parent) GTEST_SKIP() << "runs inside the namespace that PanelFinderBroadcast creates";
  ASSERT_NE(ownNamespace(), parent) << "not inside a namespace of its own: refusing to broadcast";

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
