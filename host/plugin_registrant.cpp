#include "host/plugin_registrant.h"

#include "platform/plugins/cloud_plugins.h"
#include "platform/plugins/url_launcher_plugin.h"

void RegisterPlugins(const engine::EngineObject& engine) {
  CloudFirestorePluginRegisterWithRegistrar(engine.GetRegistrarForPlugin("CloudFirestorePlugin"));
  FirebaseAuthPluginRegisterWithRegistrar(engine.GetRegistrarForPlugin("FirebaseAuthPlugin"));
  FirebaseCorePluginRegisterWithRegistrar(engine.GetRegistrarForPlugin("FirebaseCorePlugin"));
  UrlLauncherPluginRegisterWithRegistrar(engine.GetRegistrarForPlugin("UrlLauncherPlugin"));
}
