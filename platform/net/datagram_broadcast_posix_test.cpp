// Broadcasts happen only inside a network namespace that this test creates
// and removes: the parent test sets it up and runs this same program inside
// it with a filter that selects the child test. Nothing is broadcast on the
// machine's own network.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/net/datagram_socket.h"

namespace {

using net::DatagramSocket;
using net::SocketEvent;

constexpr const char* kChildVariable = "TOLVEN_NET_PARENT_NAMESPACE";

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

TEST(DatagramBroadcast, IsAnsweredByAPanelInsideANamespaceOfItsOwn) {
  if (std::getenv(kChildVariable)) GTEST_SKIP() << "this is the run inside the namespace";
  if (geteuid() != 0) GTEST_SKIP() << "creating a network namespace needs root";
  if (run("ip -V") != 0) GTEST_SKIP() << "the ip tool (iproute2) is missing";

  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  std::string ns = "tolven-net-test-" + std::to_string(getpid());
  ASSERT_EQ(run("ip netns add " + ns), 0) << "cannot create network namespace " << ns;
  struct Remove {
    std::string ns;
    ~Remove() { run("ip netns delete " + ns); }
  } remove{ns};

  // A veth pair with a default route gives the limited broadcast a way out;
  // the kernel also hands each local broadcast to the namespace's own listeners.
  for (std::string step : {"link set lo up", "link add v0 type veth peer name v1", "addr add 10.201.0.1/24 dev v0",
                           "addr add 10.201.0.2/24 dev v1", "link set v0 up", "link set v1 up",
                           "route add default dev v0"})
    ASSERT_EQ(run("ip -n " + ns + " " + step), 0) << step;

  int status = 0;
  std::string output = runAndCapture(std::string(kChildVariable) + "=" + ownNamespace() + " ip netns exec " + ns +
                                         " " + self + " --gtest_filter=DatagramBroadcastInside.*",
                                     status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}

TEST(DatagramBroadcastInside, FinderRequestReachesThePanelAndTheAnswerComesBack) {
  const char* parent = std::getenv(kChildVariable);
  if (!parent) GTEST_SKIP() << "runs inside the namespace that DatagramBroadcast creates";
  ASSERT_NE(ownNamespace(), parent) << "not inside a namespace of its own: refusing to broadcast";

  async::EventLoop loop;
  auto finderBind = DatagramSocket::bind("0.0.0.0", 4445, true, false, 1);
  auto panelBind = DatagramSocket::bind("0.0.0.0", 4446, true, false, 1);
  ASSERT_TRUE(finderBind.hasValue()) << async::describeError(finderBind.error());
  ASSERT_TRUE(panelBind.hasValue()) << async::describeError(panelBind.error());
  auto finder = finderBind.value();
  auto panel = panelBind.value();

  std::vector<net::Datagram> requests, answers;
  panel->listen([&](SocketEvent event) {
    if (event != SocketEvent::read) return;
    auto request = panel->receive();
    if (!request) return;
    requests.push_back(*request);
    std::string answer = R"({"ip":"10.201.0.1","name":"Door"})";
    panel->send(std::vector<uint8_t>(answer.begin(), answer.end()), request->address, request->port);
  });
  finder->listen([&](SocketEvent event) {
    if (event != SocketEvent::read) return;
    if (auto answer = finder->receive()) answers.push_back(*answer);
  });

  std::vector<uint8_t> request{'p', 'a', 'n', 'n', 'e', 'l', '?'};
  EXPECT_THROW(finder->send(request, "255.255.255.255", 4446), net::SocketError);  // broadcast still off
  finder->setBroadcast(true);
  EXPECT_EQ(finder->send(request, "255.255.255.255", 4446), 7);

  ASSERT_TRUE(loop.runUntil([&] { return !answers.empty(); }));
  ASSERT_FALSE(requests.empty());
  for (const auto& r : requests) {  // the local copy, and perhaps one through the veth pair
    EXPECT_EQ(std::string(r.data.begin(), r.data.end()), "pannel?");
    EXPECT_EQ(r.port, 4445);
  }
  EXPECT_EQ(std::string(answers[0].data.begin(), answers[0].data.end()), R"({"ip":"10.201.0.1","name":"Door"})");
  EXPECT_EQ(answers[0].port, 4446);
}

}  // namespace
