/*
 * Implements DatagramSocket over an OsSocket, with a reader thread that waits for the socket to
 * become readable and posts read events to the loop of the thread that called listen. The socket,
 * the reader thread and every posted event share one Listener, so an event still queued after
 * close finds the closed flag and drops itself. The armed flag gates the reader: it waits for one
 * datagram, then sleeps until receive re-arms it. close runs on the loop thread and stops and
 * joins the reader before it releases the system socket.
 */
#include "platform/net/datagram_socket.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/net/os_socket.h"

namespace net {

namespace detail {

// What the socket shares with its reader thread and with the events it posted.
struct Listener {
  async::EventLoop* loop = nullptr;
  std::shared_ptr<OsSocket> os;
  std::function<void(SocketEvent)> handler;  // loop thread
  bool closed = false;                       // loop thread

  std::mutex mutex;
  std::condition_variable changed;
  bool armed = true;  // the reader may wait for the next datagram
  bool stopping = false;
  std::thread reader;
};

namespace {

// Runs on the loop thread. The closed check keeps events posted before close from reaching the
// handler after it.
void deliver(const std::shared_ptr<Listener>& listener, SocketEvent event) {
  if (listener->closed || !listener->handler) return;
  // The copy keeps the running function alive if the handler calls listen and replaces it.
  auto handler = listener->handler;  // the handler may replace itself
  handler(event);
}

void readUntilStopped(std::shared_ptr<Listener> listener) {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(listener->mutex);
      // armed starts true, so the first datagram needs no receive. After that the reader sleeps
      // here until receive re-arms it or close stops it.
      listener->changed.wait(lock, [&] { return listener->armed || listener->stopping; });
      if (listener->stopping) return;
      // Disarmed before waiting, so the next read event comes only after a receive.
      listener->armed = false;
    }
    // A false from waitReadable ends the reader. Otherwise the loop returns to the wait above,
    // where stopping, set by close before it wakes the socket, ends it.
    if (!listener->os->waitReadable()) return;
    // The event captures the shared Listener, not the socket, so it stays valid if the socket is
    // gone before it runs.
    listener->loop->post([listener] { deliver(listener, SocketEvent::read); });
  }
}

SocketError closedError() { return SocketError("Socket is closed", 0); }

}  // namespace
}  // namespace detail

DatagramSocket::DatagramSocket(std::unique_ptr<detail::OsSocket> os) : os_(std::move(os)) {}

std::shared_ptr<DatagramSocket> detail::adoptOsSocket(std::unique_ptr<OsSocket> os) {
  return std::shared_ptr<DatagramSocket>(new DatagramSocket(std::move(os)));
}

DatagramSocket::~DatagramSocket() { close(); }

async::Future<std::shared_ptr<DatagramSocket>> DatagramSocket::bind(std::string address, int port,
                                                                     bool reuseAddress, bool reusePort, int ttl) {
  using Result = async::Future<std::shared_ptr<DatagramSocket>>;
  try {
    auto os = detail::OsSocket::open(address, port, reuseAddress, reusePort, ttl);
    // Opening errors become a failed future instead of an exception, and the future is complete on
    // return either way.
    return Result::ready(detail::adoptOsSocket(std::move(os)));
  } catch (...) {
    return Result::failed(std::current_exception());
  }
}

int DatagramSocket::port() const {
  if (!os_) throw detail::closedError();
  return os_->localPort();
}

void DatagramSocket::setBroadcast(bool enabled) {
  if (!os_) throw detail::closedError();
  os_->setBroadcast(enabled);
}

bool DatagramSocket::broadcastEnabled() const {
  if (!os_) throw detail::closedError();
  return os_->broadcastEnabled();
}

int DatagramSocket::send(const std::vector<uint8_t>& bytes, const std::string& address, int port) {
  if (!os_) throw detail::closedError();
  return os_->sendTo(bytes, address, port);
}

std::optional<Datagram> DatagramSocket::receive() {
  if (!os_) throw detail::closedError();
  // The reader waits for the next datagram whatever this receive gives: a
  // failed receive (a stray ICMP error, a flaky driver) ends only its own
  // event, and the socket goes on listening.
  struct ArmWhenDone {
    DatagramSocket* socket;
    // The destructor also runs during unwinding, so the reader is re-armed when receiveFrom throws
    // too.
    ~ArmWhenDone() { socket->arm(); }
  } armWhenDone{this};
  return os_->receiveFrom();
}

void DatagramSocket::arm() {
  // Before listen there is no reader to wake.
  if (!listener_) return;
  {
    std::lock_guard<std::mutex> lock(listener_->mutex);
    listener_->armed = true;
  }
  listener_->changed.notify_all();
}

void DatagramSocket::listen(std::function<void(SocketEvent)> onEvent) {
  if (!os_) throw detail::closedError();
  // A second listen keeps the running reader and only swaps the handler.
  if (listener_) {
    listener_->handler = std::move(onEvent);
    return;
  }
  auto listener = std::make_shared<detail::Listener>();
  listener->loop = &async::EventLoop::current();
  listener->os = os_;
  listener->handler = std::move(onEvent);
  listener->reader = std::thread(detail::readUntilStopped, listener);
  listener_ = listener;
  // The write event goes through the loop like the reads, so the handler never runs inside listen
  // itself.
  listener->loop->post([listener] { detail::deliver(listener, SocketEvent::write); });
}

void DatagramSocket::close() {
  if (!os_) return;
  if (listener_) {
    // Set first, so that deliver drops every event already queued.
    listener_->closed = true;
    {
      std::lock_guard<std::mutex> lock(listener_->mutex);
      listener_->stopping = true;
    }
    listener_->changed.notify_all();
    // Wakes a reader blocked in waitReadable. Without this, join would wait for a datagram that
    // may never come.
    os_->wake();
    listener_->reader.join();
    // Releases what the handler captured, even while queued events still hold the Listener.
    listener_->handler = nullptr;
    listener_->os.reset();  // events still queued keep only the closed flag alive
    listener_.reset();
  }
  os_.reset();
}

}  // namespace net
