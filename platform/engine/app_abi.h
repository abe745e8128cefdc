/* The boundary between the UI engine and the app library it loads.
 *
 * The engine loads the app library and calls its one exported entry,
 * TM_APP_ENTRY_SYMBOL, on the platform thread, handing it the engine's
 * services. The app (through the toolkit) registers its callbacks with
 * setAppCallbacks and from then on is driven by the engine: frames, input,
 * metrics and its event loop's tasks all arrive as calls of those callbacks,
 * always on the platform thread, one at a time.
 *
 * Coordinates are logical pixels (1/96 inch); the engine scales by its
 * device pixel ratio. Colours are 0xAARRGGBB. Texts are UTF-8.
 *
 * The same boundary is served by the Windows engine (Direct2D/DirectWrite)
 * and by the headless engine used in tests. */
#ifndef TOLVEN_APP_ABI_H
#define TOLVEN_APP_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TM_APP_ABI_VERSION 1u
#define TM_APP_ENTRY_SYMBOL "tmAppEntry"

/* ---- Display list ---------------------------------------------------- */

typedef enum TmDrawOp {
  TM_DRAW_RECT = 1,           /* fill x,y,width,height with color */
  TM_DRAW_RRECT = 2,          /* fill rounded rectangle, corner radius */
  TM_DRAW_BORDER = 3,         /* stroke rounded rectangle: radius, strokeWidth (inside the rect) */
  TM_DRAW_TEXT = 4,           /* one line of text; x,y is the top-left of its line box,
                                 width/height the box measured by measureText */
  TM_DRAW_ARC = 5,            /* stroke the arc of the ellipse inscribed in the rect,
                                 startAngle and sweepAngle in radians, clockwise from 3 o'clock */
  TM_DRAW_PATH = 6,           /* path from pathData; filled when strokeWidth is 0, else stroked */
  TM_DRAW_PUSH_CLIP = 7,      /* intersect the clip with the rect (rounded when radius > 0) */
  TM_DRAW_POP_CLIP = 8,
  TM_DRAW_PUSH_TRANSFORM = 9, /* x' = m0*x + m2*y + m4, y' = m1*x + m3*y + m5, applied to what follows */
  TM_DRAW_POP_TRANSFORM = 10,
  TM_DRAW_PUSH_OPACITY = 11,  /* multiply the alpha of what follows by opacity */
  TM_DRAW_POP_OPACITY = 12
} TmDrawOp;

/* Path data: a run of floats, each verb followed by its points.
 * 0 move-to x y; 1 line-to x y; 2 cubic-to x1 y1 x2 y2 x y; 3 close. */
typedef enum TmPathVerb { TM_PATH_MOVE = 0, TM_PATH_LINE = 1, TM_PATH_CUBIC = 2, TM_PATH_CLOSE = 3 } TmPathVerb;

typedef struct TmDrawItem {
  uint32_t op;
  uint32_t color;
  float x, y, width, height;
  float radius;
  float strokeWidth;
  float fontSize;
  int32_t fontWeight; /* 100..900; 400 normal, 700 bold */
  float startAngle, sweepAngle;
  float opacity;
  float matrix[6];
  uint32_t dataOffset; /* text: byte offset into strings; path: float offset into pathData */
  uint32_t dataLength; /* text: byte count; path: float count */
} TmDrawItem;

typedef struct TmDisplayList {
  const TmDrawItem* items;
  size_t itemCount;
  const char* strings;
  size_t stringsSize;
  const float* pathData;
  size_t pathDataCount;
  uint32_t backgroundColor;
} TmDisplayList;

/* ---- Text ------------------------------------------------------------- */

typedef struct TmTextMetrics {
  float width;   /* advance width of the run */
  float height;  /* line box height */
  float ascent;  /* baseline offset from the top of the line box */
} TmTextMetrics;

/* ---- Input ------------------------------------------------------------ */

typedef enum TmPointerKind {
  TM_POINTER_DOWN = 1,
  TM_POINTER_UP = 2,
  TM_POINTER_MOVE = 3,
  TM_POINTER_LEAVE = 4, /* the pointer left the view */
  TM_POINTER_WHEEL = 5
} TmPointerKind;

typedef struct TmPointerEvent {
  uint32_t kind;
  float x, y;
  uint32_t buttons;      /* bit 0 primary, bit 1 secondary, bit 2 middle */
  float scrollDeltaX;    /* wheel: logical pixels, positive scrolls content up/left */
  float scrollDeltaY;
  uint32_t clickCount;   /* down: 1, 2 for a double click, ... */
} TmPointerEvent;

typedef enum TmKeyKind { TM_KEY_DOWN = 1, TM_KEY_UP = 2 } TmKeyKind;
typedef enum TmModifier { TM_MOD_SHIFT = 1, TM_MOD_CONTROL = 2, TM_MOD_ALT = 4 } TmModifier;

typedef struct TmKeyEvent {
  uint32_t kind;
  uint32_t keyCode;   /* Windows virtual-key code (VK_*) on every engine */
  uint32_t modifiers; /* TmModifier bits */
  uint32_t repeat;    /* non-zero for auto-repeat */
} TmKeyEvent;

typedef enum TmCursor { TM_CURSOR_ARROW = 0, TM_CURSOR_IBEAM = 1, TM_CURSOR_HAND = 2 } TmCursor;

/* ---- Channels --------------------------------------------------------- */

typedef enum TmReplyStatus { TM_REPLY_SUCCESS = 0, TM_REPLY_ERROR = 1, TM_REPLY_NOT_IMPLEMENTED = 2 } TmReplyStatus;

/* value: the success value's text; errorCode/errorMessage for TM_REPLY_ERROR. */
typedef void (*TmReplyCallback)(void* userData, uint32_t status, const char* value, size_t valueLength,
                                const char* errorCode, const char* errorMessage);

/* ---- App callbacks ---------------------------------------------------- */

typedef struct TmAppCallbacks {
  void* userData;
  /* A frame the app asked for: build, lay out, paint and submitFrame before returning. */
  void (*onFrame)(void* userData, int64_t frameTimeMicros);
  void (*onMetrics)(void* userData, float width, float height, float devicePixelRatio);
  void (*onPointer)(void* userData, const TmPointerEvent* event);
  void (*onKey)(void* userData, const TmKeyEvent* event);
  void (*onChar)(void* userData, uint32_t codePoint);
  void (*onFocus)(void* userData, int32_t focused);
  /* The engine's task runner: run the app loop's ready tasks and due timers. */
  void (*onRunTasks)(void* userData);
  /* The system fonts changed: text must be measured again. */
  void (*onFontsChanged)(void* userData);
} TmAppCallbacks;

/* ---- Engine services ---------------------------------------------------- */

typedef struct TmEngineApi {
  uint32_t abiVersion;
  void* engine; /* opaque; passed back to every call */

  void (*setAppCallbacks)(void* engine, const TmAppCallbacks* callbacks);
  void (*requestFrame)(void* engine);
  void (*submitFrame)(void* engine, const TmDisplayList* list);

  /* Measures one line. When edges is not NULL it receives, for each code
   * point boundary 0..n of the text, the x offset of that boundary (n+1
   * values, at most edgeCapacity). Returns the number of code points. */
  size_t (*measureText)(void* engine, const char* utf8, size_t length, float fontSize, int32_t fontWeight,
                        TmTextMetrics* metrics, float* edges, size_t edgeCapacity);

  void (*setCursor)(void* engine, uint32_t cursor);
  /* Copies the clipboard's text (UTF-8, not terminated) into buffer when it
   * fits and returns its length; 0 when the clipboard holds no text. */
  size_t (*getClipboardText)(void* engine, char* buffer, size_t capacity);
  void (*setClipboardText)(void* engine, const char* utf8, size_t length);

  /* Task runner. wakeUp may be called from any thread: onRunTasks follows
   * soon on the platform thread. setTimerDeadline (platform thread) asks
   * for onRunTasks after delayMicros; a negative delay clears the request. */
  void (*wakeUp)(void* engine);
  void (*setTimerDeadline)(void* engine, int64_t delayMicros);

  /* Sends a method call to the plug-in that registered the channel; the
   * reply arrives later on the platform thread (also for an unknown
   * channel, as TM_REPLY_NOT_IMPLEMENTED). */
  void (*sendChannelMessage)(void* engine, const char* channel, const char* method, const char* argument,
                             size_t argumentLength, TmReplyCallback reply, void* replyUserData);
} TmEngineApi;

/* The app library's entry: returns 0 when the app started. argv holds the
 * host's entry arguments (UTF-8). */
typedef int (*TmAppEntryFunction)(const TmEngineApi* api, int argc, const char* const* argv);

#ifdef __cplusplus
}
#endif

#endif /* TOLVEN_APP_ABI_H */
