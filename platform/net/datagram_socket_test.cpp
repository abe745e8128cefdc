/*
 * Tests DatagramSocket on the loopback interface. It covers the bytes and sender of a datagram,
 * one read event per datagram and none while the handler does not receive, and silence after
 * close, including a close from inside a handler. It also covers bind failures and address reuse,
 * the broadcast option, and whether a socket keeps receiving after an ICMP answer or a failed
 * receive. The Loopback fixture owns the event loop and collects events and datagrams. FailingOnce
 * wraps a real OsSocket and is adopted through adoptOsSocket to inject one receive error.
 */
#include "platform/net/datagram_socket.h"

#include <gtest/gtest.h>

#include "platform/net/os_socket.h"

namespace {

using net::Datagram;
using net::DatagramSocket;
using net::SocketEvent;

std::vector<uint8_t> bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }
std::string text(const std::vector<uint8_t>& data) { return std::string(data.begin(), data.end()); }

class Loopback : public ::testing::Test {
 protected:
  std::shared_ptr<DatagramSocket> bindLoopback(int port = 0, bool reuseAddress = true) {
    auto bound = DatagramSocket::bind("127.0.0.1", port, reuseAddress, false, 1);
    EXPECT_TRUE(bound.isDone());  // a bind is complete when it returns
    if (bound.hasError()) ADD_FAILURE() << async::describeError(bound.error());
    // Gives null on failure so that each test can stop with ASSERT_TRUE.
    return bound.hasValue() ? bound.value() : nullptr;
  }

  // Listens the way the panel finder does: one receive per read event.
  void collect(DatagramSocket& socket) {
    socket.listen([this, &socket](SocketEvent event) {
      events.push_back(event);
      if (event != SocketEvent::read) return;
      // This one receive per event is what lets the reader post the next read event.
      if (auto datagram = socket.receive()) received.push_back(*datagram);
    });
  }
  int reads() const { return static_cast<int>(std::count(events.begin(), events.end(), SocketEvent::read)); }

  async::EventLoop loop;
  std::vector<SocketEvent> events;
  std::vector<Datagram> received;
};

TEST_F(Loopback, ADatagramArrivesWithItsBytesAndSender) {
  auto finder = bindLoopback();
  auto panel = bindLoopback();
  ASSERT_TRUE(finder && panel);
  collect(*panel);
  // 7 is the length of "pannel?".
  EXPECT_EQ(finder->send(bytes("pannel?"), "127.0.0.1", panel->port()), 7);
  ASSERT_TRUE(loop.runUntil([&] { return !received.empty(); }));
  EXPECT_EQ(text(received[0].data), "pannel?");
  EXPECT_EQ(received[0].address, "127.0.0.1");
  // The sender's port is the finder's bound port, because the finder sent the datagram.
  EXPECT_EQ(received[0].port, finder->port());
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), SocketEvent::write);  // once, as listening starts
}

TEST_F(Loopback, EachWaitingDatagramGivesExactlyOneReadEventInOrder) {
  auto sender = bindLoopback();
  auto receiver = bindLoopback();
  ASSERT_TRUE(sender && receiver);
  // Three bytes, the last of them zero, so the length must come from the datagram and not from a
  // terminator.
  std::string zeroByte("{}\0", 3);
  // All four are sent before listening starts, so they wait together in the queue. 60000 bytes
  // still fits in one UDP datagram.
  for (const std::string& payload : {std::string("one"), std::string(), zeroByte, std::string(60000, 'x')})
    sender->send(bytes(payload), "127.0.0.1", receiver->port());
  collect(*receiver);
  ASSERT_TRUE(loop.runUntil([&] { return received.size() == 4; }));
  EXPECT_EQ(text(received[0].data), "one");
  EXPECT_TRUE(received[1].data.empty());  // an empty datagram is still a datagram
  EXPECT_EQ(text(received[2].data), zeroByte);
  EXPECT_EQ(received[3].data.size(), 60000u);

  // A marker sent last arrives last: had any spurious read event been
  // posted for the first four, it would have run before the marker's.
  sender->send(bytes("marker"), "127.0.0.1", receiver->port());
  ASSERT_TRUE(loop.runUntil([&] { return received.size() == 5; }));
  EXPECT_EQ(text(received[4].data), "marker");
  // Five datagrams and five read events: none spurious and none lost.
  EXPECT_EQ(reads(), 5);
}

TEST_F(Loopback, AHandlerThatDoesNotReceiveGetsNoFurtherReadEvents) {
  auto sender = bindLoopback();
  auto receiver = bindLoopback();
  ASSERT_TRUE(sender && receiver);
  int readEvents = 0;
  // This handler never calls receive, so the reader stays disarmed after the first datagram.
  receiver->listen([&](SocketEvent event) { readEvents += event == SocketEvent::read; });
  sender->send(bytes("a"), "127.0.0.1", receiver->port());
  sender->send(bytes("b"), "127.0.0.1", receiver->port());
  // Waits only for the first event, because a second one would need a receive first.
  ASSERT_TRUE(loop.runUntil([&] { return readEvents == 1; }));
  // Both datagrams are still there for whoever receives next.
  EXPECT_EQ(text(receiver->receive()->data), "a");
  EXPECT_EQ(text(receiver->receive()->data), "b");
  // With both datagrams taken, receive gives nothing.
  EXPECT_EQ(receiver->receive(), std::nullopt);
}

TEST_F(Loopback, NoEventReachesTheHandlerAfterClose) {
  auto sender = bindLoopback();
  auto receiver = bindLoopback();
  ASSERT_TRUE(sender && receiver);
  collect(*receiver);
  sender->send(bytes("1"), "127.0.0.1", receiver->port());
  ASSERT_TRUE(loop.runUntil([&] { return received.size() == 1; }));
  sender->send(bytes("2"), "127.0.0.1", receiver->port());
  sender->send(bytes("3"), "127.0.0.1", receiver->port());
  // A read event for datagram 2 may already be queued when close runs, and deliver must drop it.
  size_t eventsAtClose = events.size();
  receiver->close();
  EXPECT_TRUE(receiver->isClosed());
  bool drained = false;
  loop.post([&] { drained = true; });  // after anything the reader posted before close
  ASSERT_TRUE(loop.runUntil([&] { return drained; }));
  EXPECT_EQ(events.size(), eventsAtClose);
  // After close, receive throws the closed error.
  EXPECT_THROW(receiver->receive(), net::SocketError);
  receiver->close();  // twice is fine
}

TEST_F(Loopback, AHandlerMayCloseTheSocketFromAnEvent) {
  auto sender = bindLoopback();
  auto receiver = bindLoopback();
  ASSERT_TRUE(sender && receiver);
  int readEvents = 0;
  receiver->listen([&](SocketEvent event) {
    if (event != SocketEvent::read) return;
    ++readEvents;
    // Closing from inside the handler joins the reader from the loop thread. Any read event that
    // datagram b posted must then be dropped.
    receiver->receive();
    receiver->close();
  });
  sender->send(bytes("a"), "127.0.0.1", receiver->port());
  sender->send(bytes("b"), "127.0.0.1", receiver->port());
  ASSERT_TRUE(loop.runUntil([&] { return readEvents == 1; }));
  bool drained = false;
  loop.post([&] { drained = true; });
  ASSERT_TRUE(loop.runUntil([&] { return drained; }));
  // Still 1, because b's event, if one was posted, found the closed flag.
  EXPECT_EQ(readEvents, 1);
}

TEST_F(Loopback, BindingATakenPortFailsWithTheSystemErrorAddressAndPort) {
  // Without address reuse, a second bind to the same port must fail.
  auto first = bindLoopback(0, false);
  ASSERT_TRUE(first);
  auto second = DatagramSocket::bind("127.0.0.1", first->port(), false, false, 1);
  // bind does not throw the error; the future carries it.
  ASSERT_TRUE(second.hasError());
  try {
    std::rethrow_exception(second.error());
  } catch (const net::SocketError& e) {
    std::string message = e.what();
    // An rfind at position 0 tests that the message starts with this text.
    EXPECT_EQ(message.rfind("Failed to create datagram socket (OS Error: ", 0), 0u) << message;
    EXPECT_NE(message.find("address = 127.0.0.1, port = " + std::to_string(first->port())), std::string::npos)
        << message;
    EXPECT_NE(e.osError(), 0);
  }
}

TEST_F(Loopback, AddressReuseLetsASecondSocketBindTheSamePort) {
  auto first = bindLoopback(0, true);
  ASSERT_TRUE(first);
  // With reuse on both sockets, the second bind to the first socket's port succeeds.
  auto second = bindLoopback(first->port(), true);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->port(), first->port());
}

TEST_F(Loopback, BindRefusesAnAddressThatIsNoDottedIpv4) {
  // A name, an empty text, an octet above 255 and an IPv6 address are each refused.
  for (const char* address : {"not.an.address", "", "256.1.1.1", "::1"}) {
    auto bound = DatagramSocket::bind(address, 0);
    ASSERT_TRUE(bound.hasError()) << address;
    EXPECT_NE(async::describeError(bound.error()).find("Failed to create datagram socket"), std::string::npos);
  }
  // 70000 is above the largest port, 65535.
  auto badPort = DatagramSocket::bind("127.0.0.1", 70000);
  EXPECT_TRUE(badPort.hasError());
  badPort.ignore();
}

TEST_F(Loopback, BroadcastOptionCanBeSwitchedOnAndOff) {
  auto socket = bindLoopback();
  ASSERT_TRUE(socket);
  // The option is off right after bind.
  EXPECT_FALSE(socket->broadcastEnabled());
  socket->setBroadcast(true);
  EXPECT_TRUE(socket->broadcastEnabled());
  socket->setBroadcast(false);
  EXPECT_FALSE(socket->broadcastEnabled());
}

TEST_F(Loopback, ASendToAPortNobodyListensOnDoesNotBreakReceiving) {
  auto finder = bindLoopback();
  auto panel = bindLoopback();
  auto gone = bindLoopback();
  ASSERT_TRUE(finder && panel && gone);
  int deadPort = gone->port();
  gone->close();
  collect(*finder);
  // The test passes only if that ICMP answer does not keep the later datagram from arriving.
  finder->send(bytes("pannel?"), "127.0.0.1", deadPort);  // answered by ICMP port unreachable
  panel->send(bytes("answer"), "127.0.0.1", finder->port());
  ASSERT_TRUE(loop.runUntil([&] { return !received.empty(); }));
  EXPECT_EQ(text(received[0].data), "answer");
}

// A loopback socket whose next receive takes the waiting datagram and then
// fails, as a receive does that the system answers with an error.
class FailingOnce : public net::detail::OsSocket {
 public:
  explicit FailingOnce(std::unique_ptr<net::detail::OsSocket> real) : real_(std::move(real)) {}
  int localPort() const override { return real_->localPort(); }
  void setBroadcast(bool enabled) override { real_->setBroadcast(enabled); }
  bool broadcastEnabled() const override { return real_->broadcastEnabled(); }
  int sendTo(const std::vector<uint8_t>& bytes, const std::string& address, int port) override {
    return real_->sendTo(bytes, address, port);
  }
  // The real receive runs before the throw, so the failing call consumes the waiting datagram.
  std::optional<Datagram> receiveFrom() override {
    auto datagram = real_->receiveFrom();
    // Only the first call fails; later calls pass the datagram through.
    if (failed_) return datagram;
    failed_ = true;
    throw net::SocketError("Receive failed (injected)", 10054);
  }
  // Waiting and waking go to the real socket, so the reader thread works as it does for a plain
  // loopback socket.
  bool waitReadable() override { return real_->waitReadable(); }
  void wake() override { real_->wake(); }

 private:
  std::unique_ptr<net::detail::OsSocket> real_;
  bool failed_ = false;
};

TEST_F(Loopback, AFailedReceiveEndsOnlyItsOwnEventAndTheNextDatagramArrives) {
  auto sender = bindLoopback();
  // adoptOsSocket puts the wrapper between DatagramSocket and the system socket.
  auto finder = net::detail::adoptOsSocket(
      std::make_unique<FailingOnce>(net::detail::OsSocket::open("127.0.0.1", 0, true, false, 1)));
  ASSERT_TRUE(sender);
  std::vector<std::string> errors;
  finder->listen([&](SocketEvent event) {  // as the panel finder listens
    if (event != SocketEvent::read) return;
    try {
      if (auto datagram = finder->receive()) received.push_back(*datagram);
    } catch (const net::SocketError& e) {
      errors.push_back(e.what());
    }
  });
  sender->send(bytes("lost"), "127.0.0.1", finder->port());
  // The first read event ends with the injected error, and "lost" is gone with it.
  ASSERT_TRUE(loop.runUntil([&] { return !errors.empty(); }));
  sender->send(bytes("answer"), "127.0.0.1", finder->port());
  ASSERT_TRUE(loop.runUntil([&] { return !received.empty(); })) << "the socket went deaf after a failed receive";
  EXPECT_EQ(text(received[0].data), "answer");
  // Only the first receive failed.
  EXPECT_EQ(errors.size(), 1u);
  finder->close();
}

TEST_F(Loopback, SendingToAnInvalidDestinationThrows) {
  auto socket = bindLoopback();
  ASSERT_TRUE(socket);
  // A destination that is no dotted IPv4 address and a negative port both throw instead of
  // returning 0.
  EXPECT_THROW(socket->send(bytes("x"), "nowhere", 4446), net::SocketError);
  EXPECT_THROW(socket->send(bytes("x"), "127.0.0.1", -1), net::SocketError);
}

}  // namespace
