#pragma once
// The panel finder: a screen that finds the door-access panels on the local
// network and opens a panel's web page.
//
// While the screen is open its state owns a UDP socket bound to port 4445
// on any IPv4 address and a 5-second timer; each tick broadcasts "pannel?"
// to port 4446 and writes "sent" to standard output. Every datagram that
// arrives is an answer and adds or updates an entry of the list
// (panel_answer.h). A click on an entry's address opens http://<address>/
// through the URL launcher; "Exit" pops the screen's page.
//
// State lifecycle (UI thread only):
//   created    UdpPanel::createState: empty lists, a new scroll controller
//   started    initState: the bind is started (it completes at once, before
//              the loop's next event), then the timer
//   listening  the bind succeeded: socket stored, its read events handled
//   unbound    the bind failed: its error goes to the loop's report of
//              unhandled errors; ticks still write "sent" and send nothing
//   disposed   dispose (the page was popped): timer cancelled, socket closed
//              (no event reaches the state after it), controller released
// Each opening of the screen makes a new state, so nothing found earlier is
// kept.
//
// Errors: a failed send or receive, and a click's invalid address or failed
// launch, end that step only and go to the loop's report of unhandled errors;
// nothing is shown.

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/ui/widget.h"

namespace app {

// Where the finder binds and sends. Production uses the defaults; tests put
// the socket on loopback and the request on a loopback port of their own, so
// nothing is broadcast from the machine's own network.
struct PanelFinderSettings {
  std::string bindAddress = "0.0.0.0";
  int bindPort = 4445;
  std::string requestAddress = "255.255.255.255";
  int requestPort = 4446;
  // The wall clock behind each row's "At Time:" line.
  std::function<std::chrono::system_clock::time_point()> wallClock = [] { return std::chrono::system_clock::now(); };
  // Where each tick writes its "sent" line; null: standard output.
  std::ostream* diagnostics = nullptr;
};

class UdpPanel : public ui::StatefulWidget {
 public:
  explicit UdpPanel(PanelFinderSettings settings = {}) : settings_(std::move(settings)) {}
  const PanelFinderSettings& settings() const { return settings_; }
  std::unique_ptr<ui::StateBase> createState() const override;

 private:
  PanelFinderSettings settings_;
};

// Pushes a full-screen page with a new UdpPanel onto the navigator nearest
// above `context` (the records screen's own place), without waiting for it.
void openPanelFinder(ui::BuildContext& context);
void openPanelFinder(ui::BuildContext& context, PanelFinderSettings settings);

}  // namespace app
