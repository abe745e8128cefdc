// Datagram sockets on POSIX: a non-blocking UDP socket and a pipe that wakes
// the reader thread's poll().
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/net/os_socket.h"

namespace net::detail {

// strerror supplies the system's text for an errno value, wrapped in the same "(OS Error: ...,
// errno = N)" shape that the Windows build produces.
std::string osErrorText(int code) {
  return "(OS Error: " + std::string(std::strerror(code)) + ", errno = " + std::to_string(code) + ")";
}

namespace {

// inet_pton accepts only numeric dotted IPv4 text and returns 1 for it, so a host name such as
// "localhost" is rejected here rather than resolved.
bool parseAddress(const std::string& text, in_addr& out) { return inet_pton(AF_INET, text.c_str(), &out) == 1; }

std::string where(const std::string& address, int port) {
  return ", address = " + address + ", port = " + std::to_string(port);
}

// Owns three descriptors: the UDP socket and both ends of the wake pipe. The destructor closes all
// three, so none of them may be shared.
class PosixSocket final : public OsSocket {
 public:
  PosixSocket(int fd, int wakeRead, int wakeWrite) : fd_(fd), wakeRead_(wakeRead), wakeWrite_(wakeWrite) {}
  ~PosixSocket() override {
    ::close(fd_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
  }

  // After a bind to port 0 this reports the port the kernel chose; it returns 0 when getsockname
  // fails instead of throwing.
  int localPort() const override {
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
    return ntohs(local.sin_port);
  }

  void setBroadcast(bool enabled) override {
    int value = enabled ? 1 : 0;
    if (setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &value, sizeof value) != 0)
      throw SocketError("Setting the broadcast option failed " + osErrorText(errno), errno);
  }

  bool broadcastEnabled() const override {
    int value = 0;
    socklen_t length = sizeof value;
    if (getsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &value, &length) != 0)
      throw SocketError("Reading the broadcast option failed " + osErrorText(errno), errno);
    return value != 0;
  }

  // The destination is checked before sending, so a non-numeric address or a port outside 0..65535
  // throws with EINVAL and never reaches sendto.
  int sendTo(const std::vector<uint8_t>& bytes, const std::string& address, int port) override {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    if (!parseAddress(address, to.sin_addr) || port < 0 || port > 65535)
      throw SocketError("Send failed: invalid destination" + where(address, port), EINVAL);
    to.sin_port = htons(static_cast<uint16_t>(port));
    // The loop repeats only when a signal interrupted sendto.
    for (;;) {
      ssize_t sent = ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
      if (sent >= 0) return static_cast<int>(sent);
      if (errno == EINTR) continue;
      // A full send buffer on this non-blocking socket, or ENOBUFS, is reported as 0 bytes sent,
      // so the caller sees a dropped datagram rather than an exception.
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS) return 0;
      throw SocketError("Send failed " + osErrorText(errno) + where(address, port), errno);
    }
  }

  std::optional<Datagram> receiveFrom() override {
    // A 65536-byte buffer holds any UDP payload over IPv4; it is shrunk to the received length
    // before being handed out.
    std::vector<uint8_t> buffer(65536);
    sockaddr_in from{};
    socklen_t length = sizeof from;
    for (;;) {
      ssize_t got = ::recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
      if (got >= 0) {
        buffer.resize(static_cast<size_t>(got));
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        return Datagram{std::move(buffer), text, ntohs(from.sin_port)};
      }
      if (errno == EINTR) continue;
      // With nothing waiting on the non-blocking socket, the call returns nullopt instead of
      // blocking.
      if (errno == EAGAIN || errno == EWOULDBLOCK) return std::nullopt;
      throw SocketError("Receive failed " + osErrorText(errno), errno);
    }
  }

  // Polls the socket and the pipe's read end with no timeout. woken_ is checked both before and
  // after poll, so a wake() that lands before poll starts still ends the wait. The wake byte is
  // never read, so the pipe stays readable and every later poll returns at once.
  bool waitReadable() override {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    for (;;) {
      if (woken_) return false;
      int ready = ::poll(fds, 2, -1);
      if (ready < 0 && errno == EINTR) continue;
      if (woken_ || ready < 0 || (fds[1].revents & POLLIN)) return false;
      // POLLERR counts as readable, so the pending socket error is reported by the next
      // receiveFrom; any other result loops and polls again.
      if (fds[0].revents & (POLLIN | POLLERR)) return true;
    }
  }

  // The flag is set before the byte is written. The write result is ignored because the pipe is
  // non-blocking, and a full pipe already leaves the read end readable.
  void wake() override {
    woken_ = true;
    char byte = 1;
    [[maybe_unused]] ssize_t ignored = ::write(wakeWrite_, &byte, 1);
  }

 private:
  int fd_;
  int wakeRead_;
  int wakeWrite_;
  std::atomic<bool> woken_{false};
};

}  // namespace

// Validates the address, creates a non-blocking close-on-exec socket, applies the options, binds,
// then creates the wake pipe. Every failure after socket() goes through give_up, which closes the
// descriptor before the error is thrown.
std::unique_ptr<OsSocket> OsSocket::open(const std::string& address, int port, bool reuseAddress, bool reusePort,
                                         int ttl) {
  auto failure = [&](int code) {
    return SocketError("Failed to create datagram socket " + osErrorText(code) + where(address, port), code);
  };
  sockaddr_in local{};
  local.sin_family = AF_INET;
  if (!parseAddress(address, local.sin_addr) || port < 0 || port > 65535) throw failure(EINVAL);
  local.sin_port = htons(static_cast<uint16_t>(port));

  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) throw failure(errno);
  auto give_up = [&](int code) {
    ::close(fd);
    return failure(code);
  };
  int on = 1;
  // The reuse options are applied only when asked for, and they come before bind because they must
  // be set before bind to take effect.
  if (reuseAddress && setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) throw give_up(errno);
  if (reusePort && setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0) throw give_up(errno);
  // The same TTL is applied to both unicast and multicast sends.
  if (setsockopt(fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl) != 0) throw give_up(errno);
  if (setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl) != 0) throw give_up(errno);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) throw give_up(errno);
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) throw give_up(errno);
  return std::make_unique<PosixSocket>(fd, wake[0], wake[1]);
}

}  // namespace net::detail
