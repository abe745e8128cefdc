/* The cloud plug-ins (Cloud Firestore, Firebase Authentication, Firebase
 * Core) as this build has them: their SDK is not part of it, so each
 * registration installs a handler on its channel that answers every call
 * with the error code "unavailable" and a message naming the plug-in.
 *
 * The library is static; the program that links it exports the three
 * registration entries: they are declared __declspec(dllexport) where
 * TM_CLOUD_PLUGINS_EXPORT is defined, which the cloud_plugins target does
 * for its own compilation and for everything that links it. */
#ifndef TOLVEN_CLOUD_PLUGINS_H
#define TOLVEN_CLOUD_PLUGINS_H

#include "platform/engine/engine_host.h"

#ifdef TM_CLOUD_PLUGINS_EXPORT
#define TM_CLOUD_PLUGIN_API __declspec(dllexport)
#else
#define TM_CLOUD_PLUGIN_API
#endif

#define TM_CLOUD_FIRESTORE_PLUGIN_NAME "CloudFirestorePlugin"
#define TM_FIREBASE_AUTH_PLUGIN_NAME "FirebaseAuthPlugin"
#define TM_FIREBASE_CORE_PLUGIN_NAME "FirebaseCorePlugin"
#define TM_CLOUD_FIRESTORE_CHANNEL "tolven/cloud_firestore"
#define TM_FIREBASE_AUTH_CHANNEL "tolven/firebase_auth"
#define TM_FIREBASE_CORE_CHANNEL "tolven/firebase_core"

#ifdef __cplusplus
extern "C" {
#endif

TM_CLOUD_PLUGIN_API void CloudFirestorePluginRegisterWithRegistrar(TmPluginRegistrarRef registrar);
TM_CLOUD_PLUGIN_API void FirebaseAuthPluginRegisterWithRegistrar(TmPluginRegistrarRef registrar);
TM_CLOUD_PLUGIN_API void FirebaseCorePluginRegisterWithRegistrar(TmPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif /* TOLVEN_CLOUD_PLUGINS_H */
