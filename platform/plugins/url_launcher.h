#pragma once
// The app's side of the URL launcher: opens a web address in the default
// browser through the URL-launcher plug-in's channel.
//
// The pending result completes on the UI event loop: true when the plug-in
// opened the URL; it fails with ui::PlatformException (code "refused_url"
// for anything but an http or https URL, "launch_failed" when the system
// could not open it) or ui::MissingPluginException when no URL-launcher
// plug-in is registered. Only the URL text reaches the plug-in.

#include <string>

#include "platform/async/future.h"

namespace plugins {

inline constexpr char kUrlLauncherChannel[] = "tolven/url_launcher";

async::Future<bool> launchUrl(std::string url);

}  // namespace plugins
