/* The UI engine library's C interface for Windows hosts (engine.dll).
 *
 * Every call belongs to the thread that created the engine (the host's
 * message-loop thread), unless it says otherwise. */
#ifndef TOLVEN_ENGINE_HOST_H
#define TOLVEN_ENGINE_HOST_H

#include <stddef.h>
#include <stdint.h>
#include <windows.h>

#ifdef TM_ENGINE_BUILDING
#define TM_ENGINE_API __declspec(dllexport)
#else
#define TM_ENGINE_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TmEngine_* TmEngineRef;
typedef struct TmViewController_* TmViewControllerRef;
typedef struct TmView_* TmViewRef;
typedef struct TmPluginRegistrar_* TmPluginRegistrarRef;

/* What the engine is to run. Relative paths are resolved by the engine
 * against the folder of the running program. */
typedef struct TmEngineProperties {
  size_t structSize;
  const wchar_t* assetsPath;
  const wchar_t* icuDataPath;
  const wchar_t* appLibraryPath;
  const char* entryPoint; /* NULL or empty: the app library's default entry */
  int entryArgumentCount;
  const char* const* entryArguments; /* UTF-8; NULL when the count is 0 */
} TmEngineProperties;

/* Creates an engine that has not started yet; NULL on failure. */
TM_ENGINE_API TmEngineRef TmEngineCreate(const TmEngineProperties* properties);
/* Ends an engine that no view controller took over. */
TM_ENGINE_API void TmEngineDestroy(TmEngineRef engine);

/* Creates the view controller at a physical size, taking the engine over:
 * the engine is started, the app library loaded and its entry called. NULL
 * when the engine refuses (an incomplete data directory, an app library
 * without the entry); the engine is then still the caller's. */
TM_ENGINE_API TmViewControllerRef TmViewControllerCreate(int width, int height, TmEngineRef engine);
/* Ends the view controller, its view and the engine it took over. */
TM_ENGINE_API void TmViewControllerDestroy(TmViewControllerRef controller);
TM_ENGINE_API TmEngineRef TmViewControllerGetEngine(TmViewControllerRef controller);
TM_ENGINE_API TmViewRef TmViewControllerGetView(TmViewControllerRef controller);
TM_ENGINE_API void TmViewControllerForceRedraw(TmViewControllerRef controller);
/* Offers a message of the top-level window; returns non-zero and sets
 * *result when the engine handled it. */
TM_ENGINE_API BOOL TmViewControllerHandleTopLevelWindowProc(TmViewControllerRef controller, HWND hwnd, UINT message,
                                                            WPARAM wparam, LPARAM lparam, LRESULT* result);

TM_ENGINE_API HWND TmViewGetHwnd(TmViewRef view);

TM_ENGINE_API void TmEngineReloadSystemFonts(TmEngineRef engine);
/* Runs callback once after the engine's next drawn frame, then drops it.
 * A later call replaces a callback that has not run yet. */
typedef void (*TmNextFrameCallback)(void* userData);
TM_ENGINE_API void TmEngineSetNextFrameCallback(TmEngineRef engine, TmNextFrameCallback callback, void* userData);
TM_ENGINE_API TmPluginRegistrarRef TmEngineGetPluginRegistrar(TmEngineRef engine, const char* pluginName);

/* DPI of a monitor (96 when it cannot be asked). */
TM_ENGINE_API UINT TmGetDpiForMonitor(HMONITOR monitor);
/* Points the engine's own output streams at the process's (re)opened
 * standard output and standard error. Any thread. */
TM_ENGINE_API void TmEngineResyncOutputStreams(void);

/* ---- Plug-ins ---------------------------------------------------------- */

typedef struct TmMethodResult_* TmMethodResultRef;

/* Handles one method call on a channel. Reply exactly once through result,
 * now or later, on the platform thread. */
typedef void (*TmMethodCallHandler)(const char* method, const char* argument, size_t argumentLength,
                                    TmMethodResultRef result, void* userData);

TM_ENGINE_API void TmRegistrarSetMethodCallHandler(TmPluginRegistrarRef registrar, const char* channel,
                                                   TmMethodCallHandler handler, void* userData);
TM_ENGINE_API void TmMethodResultSuccess(TmMethodResultRef result, const char* value, size_t valueLength);
TM_ENGINE_API void TmMethodResultError(TmMethodResultRef result, const char* code, const char* message);
TM_ENGINE_API void TmMethodResultNotImplemented(TmMethodResultRef result);

#ifdef __cplusplus
}
#endif

#endif /* TOLVEN_ENGINE_HOST_H */
