/* The URL-launcher plug-in (url_launcher_plugin.dll).
 *
 * Its registration installs a handler on TM_URL_LAUNCHER_CHANNEL whose
 * method "launch" takes the URL text (UTF-8) as its argument, opens it in
 * the default browser and replies "true"; it fails with code
 * "refused_url" for anything but an http or https URL (nothing is opened)
 * and with "launch_failed" and the system's message when the system could
 * not open it. Other methods are not implemented. Platform thread only. */
#ifndef TOLVEN_URL_LAUNCHER_PLUGIN_H
#define TOLVEN_URL_LAUNCHER_PLUGIN_H

#include "platform/engine/engine_host.h"

#ifdef URL_LAUNCHER_PLUGIN_BUILDING
#define URL_LAUNCHER_PLUGIN_API __declspec(dllexport)
#else
#define URL_LAUNCHER_PLUGIN_API __declspec(dllimport)
#endif

#define TM_URL_LAUNCHER_PLUGIN_NAME "UrlLauncherPlugin"
#define TM_URL_LAUNCHER_CHANNEL "tolven/url_launcher"

#ifdef __cplusplus
extern "C" {
#endif

URL_LAUNCHER_PLUGIN_API void UrlLauncherPluginRegisterWithRegistrar(TmPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif /* TOLVEN_URL_LAUNCHER_PLUGIN_H */
