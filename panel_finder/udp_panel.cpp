/*
 * A page that broadcasts a discovery request every five seconds over UDP and lists each panel that
 * answers, newest at the bottom. initState binds the socket asynchronously and starts the periodic
 * timer. broadcast sends only once a socket exists, and each read event passes the datagram to
 * applyAnswer inside setState, then scrolls down. A tap on an address opens its page through
 * panelPageUrl and the URL launcher. dispose clears the shared alive flag, cancels the timer and
 * closes the socket.
 */
#include "panel_finder/udp_panel.h"

#include <cstdint>
#include <exception>
#include <iostream>
#include <optional>
#include <vector>

#include "panel_finder/panel_answer.h"
#include "panel_finder/panel_url.h"
#include "platform/async/future.h"
#include "platform/async/timer.h"
#include "platform/async/unhandled_error.h"
#include "platform/intl/time_of_day.h"
#include "platform/net/datagram_socket.h"
#include "platform/plugins/url_launcher.h"
#include "platform/ui/animation.h"
#include "platform/ui/basic.h"
#include "platform/ui/flex.h"
#include "platform/ui/input_widgets.h"
#include "platform/ui/material/buttons.h"
#include "platform/ui/material/list_tile.h"
#include "platform/ui/material/list_view.h"
#include "platform/ui/material/outlined_frame.h"
#include "platform/ui/material/scaffold.h"
#include "platform/ui/material/scroll_controller.h"
#include "platform/ui/navigator.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"
#include "records/dark_theme.h"

namespace app {
namespace {

constexpr async::Duration kBroadcastPeriod = std::chrono::seconds(5);
constexpr async::Duration kScrollDuration = std::chrono::milliseconds(300);
const std::vector<uint8_t> kRequest{'p', 'a', 'n', 'n', 'e', 'l', '?'};


// A click's launch: nobody waits for it, so an invalid address or a failed
// launch ends here and goes to the loop's report of unhandled errors.
async::Future<void> openPanelPage(std::string address) {
  // Throws InvalidPanelHost before any launch, e.g. for a fallback entry's "sender: text".
  const std::string url = panelPageUrl(address);
  co_await plugins::launchUrl(url);  // opened or not, the screen stays as it is
}

class UdpPanelState : public ui::State<UdpPanel> {
 public:
  // Parallel to panelNames: index i of each describes one row, and applyAnswer keeps their lengths
  // equal.
  std::vector<std::string> addresses;
  std::vector<std::string> panelNames;
  std::shared_ptr<async::Timer> broadcastTimer;
  std::shared_ptr<net::DatagramSocket> socket;
  ui::ScrollController scrollController;

  void initState() override {
    // Copied once here; later changes to the widget's settings are not seen.
    settings_ = widget().settings();
    _initializeUdpSocket();  // not awaited: a failed bind is reported as unhandled
    _startBroadcastTimer();
  }

  void dispose() override {
    *alive_ = false;
    if (broadcastTimer) broadcastTimer->cancel();
    if (socket) socket->close();
    scrollController.dispose();
  }

  ui::WidgetRef build(ui::BuildContext& context) override;

 private:
  async::Future<void> _initializeUdpSocket();
  void _startBroadcastTimer();
  void broadcast();
  void onSocketEvent(net::SocketEvent event);
  void _scrollToBottom();
  ui::WidgetRef row(int index);

  PanelFinderSettings settings_;
  // Cleared by dispose; a bind can only complete after it on a platform
  // whose bind really waits, and then the socket is closed unused.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

async::Future<void> UdpPanelState::_initializeUdpSocket() {
  // Holding its own copy of the pointer keeps the flag alive across the await, so it can still be
  // read after dispose.
  const auto alive = alive_;
  auto bound = co_await net::DatagramSocket::bind(settings_.bindAddress, settings_.bindPort, /*reuseAddress=*/true,
                                                  /*reusePort=*/false, /*ttl=*/1);
  if (!*alive) {
    bound->close();
    co_return;
  }
  socket = std::move(bound);
  // Listening starts only after the socket is stored, since onSocketEvent reads socket.
  socket->listen([this](net::SocketEvent event) { onSocketEvent(event); });
}

void UdpPanelState::_startBroadcastTimer() {
  broadcastTimer = async::Timer::periodic(kBroadcastPeriod, [this] { broadcast(); });
}

void UdpPanelState::broadcast() {
  try {
    // Before the bind completes socket is null and nothing is sent, yet the tick still logs
    // "sent".
    if (socket) {
      socket->setBroadcast(true);
      socket->send(kRequest, settings_.requestAddress, settings_.requestPort);
    }
  } catch (...) {
    // The tick ends here; the timer goes on.
    async::reportUnhandledError(std::current_exception());
    return;
  }
  std::ostream& out = settings_.diagnostics ? *settings_.diagnostics : std::cout;
  out << "sent" << std::endl;
}

void UdpPanelState::onSocketEvent(net::SocketEvent event) {
  if (event != net::SocketEvent::read) return;
  std::optional<net::Datagram> datagram;
  try {
    datagram = socket->receive();
  } catch (...) {
    async::reportUnhandledError(std::current_exception());
    return;
  }
  // receive can yield no datagram even on a read event; that event is skipped.
  if (!datagram) return;
  const std::string sender = datagram->address;
  setState([&] {
    // The bytes are viewed in place, one char per byte; applyAnswer then decodes them as Latin-1.
    const std::string_view bytes(reinterpret_cast<const char*>(datagram->data.data()), datagram->data.size());
    applyAnswer({addresses, panelNames}, bytes, sender);
    _scrollToBottom();
  });
}

void UdpPanelState::_scrollToBottom() {
  // Does nothing until the list view is attached and measured, e.g. before its first layout.
  if (!scrollController.hasClients() || !scrollController.position().hasDimensions()) return;
  scrollController.animateTo(scrollController.position().maxScrollExtent(), kScrollDuration, ui::Curves::easeInOut);
}

ui::WidgetRef UdpPanelState::row(int index) {
  const auto i = static_cast<size_t>(index);
  // Each row shows the wall-clock time when it is built, so every rebuild refreshes all rows'
  // times rather than keeping each answer's arrival time.
  const std::string time = intl::formatTimeOfDay(settings_.wallClock());
  return ui::ListTile({
      .title = ui::MouseRegion({
          .cursor = TM_CURSOR_HAND,
          .child = ui::GestureDetector({
              .onTap = [this, i] { openPanelPage(addresses.at(i)); },
              .child = ui::Text(addresses[i], {.style = {.fontSize = 18}}),
          }),
      }),
      .subtitle = ui::Column({
          .crossAxisAlignment = ui::CrossAxisAlignment::start,
          .mainAxisSize = ui::MainAxisSize::min,
          .children = {ui::Text(panelNames[i], {.style = {.fontSize = 14, .color = ui::Colors::grey}}),
                       ui::Text("At Time:" + time, {.style = {.fontSize = 14}})},
      }),
  });
}

ui::WidgetRef UdpPanelState::build(ui::BuildContext& context) {
  const ui::ThemeData theme = darkTheme();
  // Rebuilt after each answer through setState; the item count is the address count, and the
  // controller links the view to _scrollToBottom.
  return ui::Theme(
      theme,
      ui::DefaultTextStyle(
          theme.textStyle,
          ui::Scaffold({
              .appBar = ui::AppBar({
                  .automaticallyImplyLeading = false,
                  .title = ui::Text("UdpPanel"),
                  .actions = {ui::TextButton({
                      .onPressed = [this] { ui::Navigator::pop(this->context()); },
                      .child = ui::Text("Exit"),
                  })},
              }),
              .body = ui::Padding(
                  ui::EdgeInsets::all(8),
                  ui::OutlinedFrame({
                      .child = ui::ListView::builder({
                          .itemCount = static_cast<int>(addresses.size()),
                          .itemBuilder = [this](ui::BuildContext&, int index) { return row(index); },
                          .controller = &scrollController,
                      }),
                  })),
          })));
}

}  // namespace

std::unique_ptr<ui::StateBase> UdpPanel::createState() const { return std::make_unique<UdpPanelState>(); }

void openPanelFinder(ui::BuildContext& context) { openPanelFinder(context, PanelFinderSettings{}); }

// The settings are captured by value in the route builder, so every build of the route makes a
// UdpPanel with the same settings.
void openPanelFinder(ui::BuildContext& context, PanelFinderSettings settings) {
  auto route = std::make_shared<ui::MaterialPageRoute>(ui::MaterialPageRouteOptions{
      .builder = [settings](ui::BuildContext&) -> ui::WidgetRef { return UdpPanel(settings); },
  });
  ui::Navigator::push(context, std::move(route));  // not waited for; the page returns nothing
}

}  // namespace app
