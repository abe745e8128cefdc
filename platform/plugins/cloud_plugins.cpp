/*
 * Registers each cloud plug-in's channel with one shared handler that refuses every call with the
 * error code "unavailable". The plug-in's display name travels as the handler's user data, so a
 * single function serves all three channels and names the right plug-in and method in its message.
 */
#include "platform/plugins/cloud_plugins.h"

#include <string>

namespace {

void answerUnavailable(const char* method, const char*, size_t, TmMethodResultRef result, void* pluginName) {
  const std::string message = std::string(static_cast<const char*>(pluginName)) + " is not available on this build (" +
                              "its SDK is not part of it); method \"" + (method ? method : "") + "\" was not run";
  TmMethodResultError(result, "unavailable", message.c_str());
}

void install(TmPluginRegistrarRef registrar, const char* channel, const char* pluginName) {
  // The const_cast exists only to fit the void* user-data slot; answerUnavailable only reads the
  // name back.
  TmRegistrarSetMethodCallHandler(registrar, channel, &answerUnavailable, const_cast<char*>(pluginName));
}

}  // namespace

extern "C" {

TM_CLOUD_PLUGIN_API void CloudFirestorePluginRegisterWithRegistrar(TmPluginRegistrarRef registrar) {
  install(registrar, TM_CLOUD_FIRESTORE_CHANNEL, "Cloud Firestore");
}

TM_CLOUD_PLUGIN_API void FirebaseAuthPluginRegisterWithRegistrar(TmPluginRegistrarRef registrar) {
  install(registrar, TM_FIREBASE_AUTH_CHANNEL, "Firebase Authentication");
}

TM_CLOUD_PLUGIN_API void FirebaseCorePluginRegisterWithRegistrar(TmPluginRegistrarRef registrar) {
  install(registrar, TM_FIREBASE_CORE_CHANNEL, "Firebase Core");
}

}  // extern "C"
