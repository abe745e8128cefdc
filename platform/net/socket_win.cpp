// Datagram sockets on Windows (Winsock 2): a non-blocking UDP socket, and a
// second one on the loopback address that wakes the reader thread's WSAPoll.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <mswsock.h>
#include <windows.h>

#include <atomic>
#include <mutex>

#include "platform/net/os_socket.h"

#ifndef SIO_UDP_CONNRESET
// Supplies the ioctl code when the Winsock headers in use do not define it.
#define SIO_UDP_CONNRESET _WSAIOW(IOC_VENDOR, 12)
#endif

namespace net::detail {

namespace {
// For systems whose message tables lack the Winsock codes (Wine has none).
const char* fallbackMessage(int code) {
  // Reached only when the system produced no message text; any code not listed here reads "system
  // error".
  switch (code) {
    case WSAEADDRINUSE: return "Address already in use";
    case WSAEADDRNOTAVAIL: return "Cannot assign requested address";
    case WSAEACCES: return "Permission denied";
    case WSAEINVAL: return "Invalid argument";
    case WSAEOPNOTSUPP: return "Operation not supported";
    case WSAENETUNREACH: return "Network is unreachable";
    case WSAEHOSTUNREACH: return "No route to host";
    case WSAEMSGSIZE: return "Message too long";
    case WSAECONNRESET: return "Connection reset by peer";
    case WSAENOBUFS: return "No buffer space available";
    case WSANOTINITIALISED: return "Winsock is not initialised";
    default: return "system error";
  }
}
}  // namespace

// Gets the system message in UTF-16, trims trailing CR, LF, spaces and periods, and converts the
// rest to UTF-8. For example, a message ending in ".\r\n" loses all three characters.
std::string osErrorText(int code) {
  wchar_t* message = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is really the address of a pointer
  // that the system fills, hence the cast of &message; the buffer is later released with
  // LocalFree.
  DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::string text;
  if (length && message) {
    while (length && (message[length - 1] == L'\r' || message[length - 1] == L'\n' || message[length - 1] == L' ' ||
                      message[length - 1] == L'.'))
      --length;
    // The first conversion call only measures the UTF-8 size; the second fills the string that was
    // resized to that size.
    int size = WideCharToMultiByte(CP_UTF8, 0, message, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    text.resize(static_cast<size_t>(size));
    WideCharToMultiByte(CP_UTF8, 0, message, static_cast<int>(length), text.data(), size, nullptr, nullptr);
  }
  if (message) LocalFree(message);
  // An empty text means either that no message was found or that the conversion produced nothing;
  // both cases fall back to the built-in table.
  if (text.empty()) text = fallbackMessage(code);
  return "(OS Error: " + text + ", errno = " + std::to_string(code) + ")";
}

namespace {

// Winsock is started once per process and left running until it ends.
int startWinsock() {
  // The function-local static runs WSAStartup once, thread-safely. Its result is cached, so a
  // failed start makes every later open fail with the same code.
  static int result = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data);
  }();
  return result;
}

bool parseAddress(const std::string& text, in_addr& out) { return inet_pton(AF_INET, text.c_str(), &out) == 1; }

std::string where(const std::string& address, int port) {
  return ", address = " + address + ", port = " + std::to_string(port);
}

// Non-blocking mode makes sendto and recvfrom return WSAEWOULDBLOCK instead of waiting, which
// sendTo and receiveFrom rely on.
void makeNonBlocking(SOCKET s) {
  u_long on = 1;
  ioctlsocket(s, FIONBIO, &on);
}

// Owns two sockets: the data socket, and a loopback UDP socket whose only role is to receive its
// own wake datagram. The destructor closes both.
class WinSocket final : public OsSocket {
 public:
  // Reads the wake socket's bound loopback address and system-chosen port, so that wake() can send
  // a datagram to it.
  WinSocket(SOCKET s, SOCKET wakeSocket) : s_(s), wake_(wakeSocket) {
    int length = sizeof wakeAddress_;
    getsockname(wake_, reinterpret_cast<sockaddr*>(&wakeAddress_), &length);
  }
  ~WinSocket() override {
    closesocket(s_);
    closesocket(wake_);
  }

  // Reports the bound port (useful after binding port 0), or 0 if getsockname fails.
  int localPort() const override {
    sockaddr_in local{};
    int length = sizeof local;
    if (getsockname(s_, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
    return ntohs(local.sin_port);
  }

  void setBroadcast(bool enabled) override {
    BOOL value = enabled ? TRUE : FALSE;
    if (setsockopt(s_, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&value), sizeof value) != 0) {
      int code = WSAGetLastError();
      throw SocketError("Setting the broadcast option failed " + osErrorText(code), code);
    }
  }

  bool broadcastEnabled() const override {
    BOOL value = FALSE;
    int length = sizeof value;
    if (getsockopt(s_, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<char*>(&value), &length) != 0) {
      int code = WSAGetLastError();
      throw SocketError("Reading the broadcast option failed " + osErrorText(code), code);
    }
    return value != FALSE;
  }

  int sendTo(const std::vector<uint8_t>& bytes, const std::string& address, int port) override {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    if (!parseAddress(address, to.sin_addr) || port < 0 || port > 65535)
      throw SocketError("Send failed: invalid destination" + where(address, port), WSAEINVAL);
    to.sin_port = htons(static_cast<u_short>(port));
    int sent = ::sendto(s_, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0,
                        reinterpret_cast<sockaddr*>(&to), sizeof to);
    if (sent != SOCKET_ERROR) return sent;
    int code = WSAGetLastError();
    // A send that would block, or one that meets WSAENOBUFS, counts as 0 bytes sent and not as an
    // error.
    if (code == WSAEWOULDBLOCK || code == WSAENOBUFS) return 0;
    throw SocketError("Send failed " + osErrorText(code) + where(address, port), code);
  }

  std::optional<Datagram> receiveFrom() override {
    std::vector<uint8_t> buffer(65536);
    sockaddr_in from{};
    int length = sizeof from;
    int got = ::recvfrom(s_, reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()), 0,
                         reinterpret_cast<sockaddr*>(&from), &length);
    if (got == SOCKET_ERROR) {
      int code = WSAGetLastError();
      if (code == WSAEWOULDBLOCK) return std::nullopt;
      // Winsock fills the whole buffer before reporting an oversized datagram, so the filled part
      // is kept rather than thrown away.
      if (code == WSAEMSGSIZE) {
        got = static_cast<int>(buffer.size());  // cut to the buffer; UDP over IPv4 never needs more
      } else {
        throw SocketError("Receive failed " + osErrorText(code), code);
      }
    }
    buffer.resize(static_cast<size_t>(got));
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    return Datagram{std::move(buffer), text, ntohs(from.sin_port)};
  }

  // The poll set is rebuilt on each pass. woken_ is checked before and after WSAPoll so that a
  // wake() racing the call still ends the wait. The wake datagram is never read, so the wake
  // socket stays readable and every later poll returns at once.
  bool waitReadable() override {
    for (;;) {
      if (woken_) return false;
      WSAPOLLFD fds[2] = {{s_, POLLRDNORM, 0}, {wake_, POLLRDNORM, 0}};
      int ready = WSAPoll(fds, 2, -1);
      if (woken_ || ready == SOCKET_ERROR) return false;
      if (fds[1].revents & POLLRDNORM) return false;
      // POLLERR and POLLHUP count as ready so that the next receiveFrom reports the socket's
      // error; anything else loops again.
      if (fds[0].revents & (POLLRDNORM | POLLERR | POLLHUP)) return true;
    }
  }

  // The flag is set first, then one byte is sent to the wake socket's own loopback address, which
  // makes WSAPoll return.
  void wake() override {
    woken_ = true;
    char byte = 1;
    ::sendto(wake_, &byte, 1, 0, reinterpret_cast<sockaddr*>(&wakeAddress_), sizeof wakeAddress_);
  }

 private:
  SOCKET s_;
  SOCKET wake_;
  sockaddr_in wakeAddress_{};
  std::atomic<bool> woken_{false};
};

}  // namespace

// Starts Winsock, validates the arguments, refuses reusePort, then creates, configures, binds and
// makes the data socket non-blocking before creating the wake socket. Each failure closes whatever
// sockets exist before throwing.
std::unique_ptr<OsSocket> OsSocket::open(const std::string& address, int port, bool reuseAddress, bool reusePort,
                                         int ttl) {
  auto failure = [&](int code) {
    return SocketError("Failed to create datagram socket " + osErrorText(code) + where(address, port), code);
  };
  if (int started = startWinsock()) throw failure(started);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  if (!parseAddress(address, local.sin_addr) || port < 0 || port > 65535) throw failure(WSAEINVAL);
  local.sin_port = htons(static_cast<u_short>(port));
  // Windows has no separate port-reuse option; SO_REUSEADDR already shares.
  if (reusePort) throw failure(WSAEOPNOTSUPP);

  SOCKET s = WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) throw failure(WSAGetLastError());
  // The error code is read before closesocket, because closing a socket can replace the thread's
  // last Winsock error.
  auto give_up = [&](SOCKET extra = INVALID_SOCKET) {
    int code = WSAGetLastError();
    closesocket(s);
    if (extra != INVALID_SOCKET) closesocket(extra);
    return failure(code);
  };
  BOOL on = TRUE;
  if (reuseAddress && setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on) != 0)
    throw give_up();
  // Winsock takes the TTL as a DWORD; the same value is applied to unicast and multicast.
  DWORD hops = static_cast<DWORD>(ttl);
  if (setsockopt(s, IPPROTO_IP, IP_TTL, reinterpret_cast<const char*>(&hops), sizeof hops) != 0) throw give_up();
  if (setsockopt(s, IPPROTO_IP, IP_MULTICAST_TTL, reinterpret_cast<const char*>(&hops), sizeof hops) != 0)
    throw give_up();
  // Without this, an ICMP "port unreachable" for an earlier send makes the
  // next recvfrom fail with WSAECONNRESET instead of returning a datagram.
  BOOL report = FALSE;
  DWORD returned = 0;
  WSAIoctl(s, SIO_UDP_CONNRESET, &report, sizeof report, nullptr, 0, &returned, nullptr, nullptr);
  if (::bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) throw give_up();
  // The socket is switched to non-blocking after bind, so both sendTo and receiveFrom find it
  // non-blocking.
  makeNonBlocking(s);

  SOCKET wakeSocket = WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  // No wake socket exists yet at this point, so give_up closes only the data socket.
  if (wakeSocket == INVALID_SOCKET) throw give_up();
  sockaddr_in loopback{};
  loopback.sin_family = AF_INET;
  // The port is left at zero so the system picks a free one; the WinSocket constructor reads it
  // back with getsockname.
  loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(wakeSocket, reinterpret_cast<sockaddr*>(&loopback), sizeof loopback) != 0) throw give_up(wakeSocket);
  makeNonBlocking(wakeSocket);
  return std::make_unique<WinSocket>(s, wakeSocket);
}

}  // namespace net::detail
