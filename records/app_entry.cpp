// The app library's one export: the engine calls it once after loading the
// library, on its platform thread.

#include "platform/engine/app_abi.h"
#include "platform/ui/binding.h"
#include "records/app_main.h"

#if defined(_WIN32)
#define TM_APP_EXPORT __declspec(dllexport)
#else
#define TM_APP_EXPORT __attribute__((visibility("default")))
#endif

extern "C" TM_APP_EXPORT int tmAppEntry(const TmEngineApi* api, int argc, const char* const* argv) {
  // The host's entry arguments are not used.
  (void)argc;
  (void)argv;
  if (api == nullptr || api->abiVersion != TM_APP_ABI_VERSION) return 2;
  if (ui::Binding::instanceOrNull() != nullptr) return 3;  // attached already
  // Kept for the life of the process: the engine drives the app through it.
  new ui::Binding(api);
  return app::main() ? 0 : 1;
}
