/*
 * Sends the URL as the argument of "launch" on the launcher channel and completes with true only
 * when the reply text is exactly "true".
 */
#include "platform/plugins/url_launcher.h"

#include "platform/ui/method_channel.h"

namespace plugins {

async::Future<bool> launchUrl(std::string url) {
  const ui::MethodChannel channel(kUrlLauncherChannel);
  const std::string reply = co_await channel.invokeMethod("launch", url);
  co_return reply == "true";
}

}  // namespace plugins
