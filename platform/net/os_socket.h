#pragma once
// The platform's datagram socket, as DatagramSocket needs it. One
// implementation per platform: socket_posix.cpp, socket_win.cpp.
//
// Threads: waitReadable() runs on the reader thread while the loop thread
// calls the other members; wake() may be called from any thread.

#include <memory>
#include <optional>
#include <string>

#include "platform/net/datagram_socket.h"

namespace net::detail {

class OsSocket {
 public:
  // Throws SocketError with the "Failed to create datagram socket" text.
  static std::unique_ptr<OsSocket> open(const std::string& address, int port, bool reuseAddress, bool reusePort,
                                        int ttl);
  virtual ~OsSocket() = default;

  virtual int localPort() const = 0;
  virtual void setBroadcast(bool enabled) = 0;
  virtual bool broadcastEnabled() const = 0;
  virtual int sendTo(const std::vector<uint8_t>& bytes, const std::string& address, int port) = 0;
  virtual std::optional<Datagram> receiveFrom() = 0;

  // Blocks until a datagram is waiting (true) or wake() was called (false).
  // After a wake() every later call returns false at once.
  virtual bool waitReadable() = 0;
  virtual void wake() = 0;
};

// "(OS Error: <message>, errno = <code>)"
std::string osErrorText(int code);

}  // namespace net::detail
