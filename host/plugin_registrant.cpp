/*
 * Registers each native plug-in in turn, through the registrar that the engine gives for that
 * plug-in's name.
 */
#include "host/plugin_registrant.h"

#include "platform/plugins/cloud_plugins.h"
#include "platform/plugins/url_launcher_plugin.h"

void RegisterPlugins(const engine::EngineObject& engine) {
  CloudFirestorePluginRegisterWithRegistrar(engine.GetRegistrarForPlugin(TM_CLOUD_FIRESTORE_PLUGIN_NAME));
  FirebaseAuthPluginRegisterWithRegistrar(engine.GetRegistrarForPlugin(TM_FIREBASE_AUTH_PLUGIN_NAME));
  FirebaseCorePluginRegisterWithRegistrar(engine.GetRegistrarForPlugin(TM_FIREBASE_CORE_PLUGIN_NAME));
  UrlLauncherPluginRegisterWithRegistrar(engine.GetRegistrarForPlugin(TM_URL_LAUNCHER_PLUGIN_NAME));
}
