#pragma once
// A UDP (IPv4) datagram socket on the event loop.
//
// Lifecycle:
//   bound      bind() completed; send()/receive() work, nothing is delivered.
//   listening  listen(): a reader thread watches the socket and posts events
//              to the loop of the thread that called listen().
//   closed     close() (or the destructor): the reader thread is stopped and
//              joined, the socket released. No event reaches the handler after
//              close() returns, even one already posted.
//
// Events: one `write` event right after listen() (a datagram socket can
// always be written), then one `read` event per datagram available: after a
// read event the next one comes only once receive() has been called, so a
// handler that takes one datagram per event sees every datagram exactly once
// and an idle handler is not flooded. `readClosed` and `closed` exist for
// handlers written against the full set of socket events; this socket never
// sends them (close() ends delivery silently).
//
// Threads: every member belongs to the loop thread. The reader thread only
// posts to the loop, so the loop must outlive the socket's listening state
// (close the socket before its loop ends).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace net {

// A failure of the system's socket calls; what() carries the operation, the
// system's message and code, and the address and port involved.
class SocketError : public std::runtime_error {
 public:
  SocketError(const std::string& message, int osError) : std::runtime_error(message), osError_(osError) {}
  int osError() const { return osError_; }

 private:
  int osError_;
};

struct Datagram {
  std::vector<uint8_t> data;
  std::string address;  // the sender, dotted decimal ("192.168.1.20")
  int port = 0;         // the sender's port
};

enum class SocketEvent { read, write, readClosed, closed };

class DatagramSocket;

namespace detail {
class OsSocket;
struct Listener;
// A socket over a system socket already open (os_socket.h), for tests that
// stand between the socket and the system.
std::shared_ptr<DatagramSocket> adoptOsSocket(std::unique_ptr<OsSocket> os);
}  // namespace detail

class DatagramSocket {
 public:
  // Binds a socket to a dotted IPv4 address ("0.0.0.0" for any) and port (0
  // for one the system picks). `ttl` is the time-to-live of datagrams sent,
  // unicast, broadcast and multicast alike. The future is complete when this
  // returns, so a coroutine that awaits it goes on without a loop turn.
  // Failure: SocketError "Failed to create datagram socket (OS Error: ...,
  // errno = N), address = A, port = P".
  static async::Future<std::shared_ptr<DatagramSocket>> bind(std::string address, int port,
                                                             bool reuseAddress = true, bool reusePort = false,
                                                             int ttl = 1);
  ~DatagramSocket();
  DatagramSocket(const DatagramSocket&) = delete;
  DatagramSocket& operator=(const DatagramSocket&) = delete;

  // The port the socket is bound to.
  int port() const;

  // SO_BROADCAST: sending to a broadcast address needs it on.
  void setBroadcast(bool enabled);
  bool broadcastEnabled() const;

  // Sends one datagram to a dotted IPv4 address; returns the bytes sent, or
  // 0 when the system cannot take it now. Throws SocketError on failure.
  int send(const std::vector<uint8_t>& bytes, const std::string& address, int port);

  // Takes one waiting datagram, or nothing when none is waiting. Throws
  // SocketError when the system reports an error; the next datagram still
  // gives its read event.
  std::optional<Datagram> receive();

  // Starts delivering events to `onEvent` on the calling thread's loop.
  // Calling it again replaces the handler.
  void listen(std::function<void(SocketEvent)> onEvent);

  void close();
  bool isClosed() const { return os_ == nullptr; }

 private:
  explicit DatagramSocket(std::unique_ptr<detail::OsSocket> os);
  friend std::shared_ptr<DatagramSocket> detail::adoptOsSocket(std::unique_ptr<detail::OsSocket> os);
  void arm();

  std::shared_ptr<detail::OsSocket> os_;
  std::shared_ptr<detail::Listener> listener_;
};

}  // namespace net
