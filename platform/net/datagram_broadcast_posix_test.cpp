// Broadcasts happen only inside a network namespace that this test creates
// and removes: the parent test sets it up and runs this same program inside
// it with a filter that selects the child test. Nothing is broadcast on the
// machine's own network.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/net/datagram_socket.h"
#include "platform/net/netns_test_support.h"

namespace {

using net::DatagramSocket;
using net::SocketEvent;

constexpr const char* kChildVariable = "TOLVEN_NET_PARENT_NAMESPACE";

TEST(DatagramBroadcast, IsAnsweredByAPanelInsideANamespaceOfItsOwn) {
  net::testing::runChildTestInOwnNamespace({.childVariable = kChildVariable,
                                            .namespacePrefix = "tolven-net-test-",
                                            .subnet = "10.201.0",
                                            .childFilter = "DatagramBroadcastInside.*"});
}

TEST(DatagramBroadcastInside, FinderRequestReachesThePanelAndTheAnswerComesBack) {
  const char* parent = std::getenv(kChildVariable);
  if (!parent) GTEST_SKIP() << "runs inside the namespace that DatagramBroadcast creates";
  ASSERT_NE(net::testing::currentNetworkNamespace(), parent)
      << "not inside a namespace of its own: refusing to broadcast";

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
