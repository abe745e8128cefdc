#pragma once
// The native plug-ins the host registers with its engine.

#include "platform/engine/engine_client.h"

// Registers, in this order, the Cloud Firestore, Firebase Authentication,
// Firebase Core and URL-launcher plug-ins, each through the engine's
// registrar for its name. Registration gives no result.
void RegisterPlugins(const engine::EngineObject& engine);
