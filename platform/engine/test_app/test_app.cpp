// A small app library for the engine's tests, written straight against the
// app boundary: it draws a known frame (dark background, a rectangle, a
// text), logs every callback it gets as one text line, and exports a few
// functions through which a test makes it use the engine's services.
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/async/event_loop.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/engine/app_abi.h"

#define TEST_APP_EXPORT extern "C" __declspec(dllexport)

namespace {

const TmEngineApi* api = nullptr;
std::string eventLog;

void logLine(const std::string& line) { eventLog += line + "\n"; }

std::string number(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

// The rectangle that acts as a text field for the cursor.
constexpr float kFieldX = 10, kFieldY = 10, kFieldW = 100, kFieldH = 40;
constexpr char kText[] = "Qemvaro";

TmDrawItem item(uint32_t op, uint32_t color, float x, float y, float w, float h) {
  TmDrawItem i{};
  i.op = op;
  i.color = color;
  i.x = x, i.y = y, i.width = w, i.height = h;
  i.opacity = 1;
  return i;
}

void onFrame(void*, int64_t time) {
  logLine("frame");
  std::vector<TmDrawItem> items;
  items.push_back(item(TM_DRAW_RECT, 0xFF792E53, kFieldX, kFieldY, kFieldW, kFieldH));
  TmTextMetrics metrics{};
  api->measureText(api->engine, kText, std::strlen(kText), 32, 700, &metrics, nullptr, 0);
  TmDrawItem text = item(TM_DRAW_TEXT, 0xFFFFFFFF, 10, 70, metrics.width, metrics.height);
  text.fontSize = 32;
  text.fontWeight = 700;
  text.dataOffset = 0;
  text.dataLength = static_cast<uint32_t>(std::strlen(kText));
  items.push_back(text);
  // The other kinds of item, right of the known area, so that every
  // renderer path runs in each frame.
  TmDrawItem rrect = item(TM_DRAW_RRECT, 0xFF282B40, 220, 10, 80, 40);
  rrect.radius = 8;
  items.push_back(rrect);
  TmDrawItem border = item(TM_DRAW_BORDER, 0xFFFFFFFF, 220, 60, 80, 40);
  border.radius = 8, border.strokeWidth = 2;
  items.push_back(border);
  TmDrawItem clip = item(TM_DRAW_PUSH_CLIP, 0, 220, 110, 60, 60);
  clip.radius = 12;
  items.push_back(clip);
  TmDrawItem opacity = item(TM_DRAW_PUSH_OPACITY, 0, 0, 0, 0, 0);
  opacity.opacity = 0.5f;
  items.push_back(opacity);
  TmDrawItem transform = item(TM_DRAW_PUSH_TRANSFORM, 0, 0, 0, 0, 0);
  const float m[6] = {1, 0, 0, 1, 220, 110};
  std::memcpy(transform.matrix, m, sizeof m);
  items.push_back(transform);
  items.push_back(item(TM_DRAW_RECT, 0xFFE91E63, 0, 0, 80, 80));
  items.push_back(item(TM_DRAW_POP_TRANSFORM, 0, 0, 0, 0, 0));
  items.push_back(item(TM_DRAW_POP_OPACITY, 0, 0, 0, 0, 0));
  items.push_back(item(TM_DRAW_POP_CLIP, 0, 0, 0, 0, 0));
  TmDrawItem arc = item(TM_DRAW_ARC, 0xFFFFFFFF, 310, 10, 40, 40);
  arc.strokeWidth = 4, arc.startAngle = 0, arc.sweepAngle = 4.5f;
  items.push_back(arc);
  static const float path[] = {TM_PATH_MOVE, 310, 60, TM_PATH_LINE, 350, 60, TM_PATH_CUBIC, 350, 80, 330, 100, 310, 100,
                               TM_PATH_CLOSE};
  TmDrawItem triangle = item(TM_DRAW_PATH, 0xFF792E53, 0, 0, 0, 0);
  triangle.dataOffset = 0;
  triangle.dataLength = sizeof path / sizeof path[0];
  items.push_back(triangle);

  TmDisplayList list{};
  list.items = items.data();
  list.itemCount = items.size();
  list.strings = kText;
  list.stringsSize = std::strlen(kText);
  list.pathData = path;
  list.pathDataCount = sizeof path / sizeof path[0];
  list.backgroundColor = 0xFF151518;
  api->submitFrame(api->engine, &list);
  (void)time;
}

void onMetrics(void*, float width, float height, float ratio) {
  logLine("metrics " + number(width) + " " + number(height) + " " + number(ratio));
  api->requestFrame(api->engine);
}

void onPointer(void*, const TmPointerEvent* e) {
  logLine("pointer " + std::to_string(e->kind) + " " + number(e->x) + " " + number(e->y) + " buttons " +
          std::to_string(e->buttons) + " clicks " + std::to_string(e->clickCount) + " scroll " +
          number(e->scrollDeltaX) + " " + number(e->scrollDeltaY));
  if (e->kind == TM_POINTER_MOVE) {
    const bool overField =
        e->x >= kFieldX && e->x < kFieldX + kFieldW && e->y >= kFieldY && e->y < kFieldY + kFieldH;
    api->setCursor(api->engine, overField ? TM_CURSOR_IBEAM : TM_CURSOR_ARROW);
  }
}

void onKey(void*, const TmKeyEvent* e) {
  logLine("key " + std::to_string(e->kind) + " " + std::to_string(e->keyCode) + " mods " +
          std::to_string(e->modifiers) + " repeat " + std::to_string(e->repeat));
}

void onChar(void*, uint32_t codePoint) { logLine("char " + std::to_string(codePoint)); }
void onFocus(void*, int32_t focused) { logLine("focus " + std::to_string(focused)); }
bool pickFolderInNextTasks = false;

void onRunTasks(void*) {
  logLine("tasks");
  if (!std::exchange(pickFolderInNextTasks, false)) return;
  // The dialogs answer through futures, which need a loop on this thread.
  static async::EventLoop* loop = new async::EventLoop();
  (void)loop;
  logLine("dialog open");
  // The real folder picker: it holds this thread, inside this callback,
  // until somebody closes it.
  auto answer = dialogs::pickFolderDialog();
  logLine(answer.hasValue() ? "dialog closed" : "dialog failed");
  answer.ignore();
}
void onFontsChanged(void*) { logLine("fonts"); }

void onReply(void* userData, uint32_t status, const char* value, size_t valueLength, const char* code,
             const char* message) {
  std::string line = "reply " + std::string(static_cast<const char*>(userData)) + " status " + std::to_string(status);
  if (status == TM_REPLY_SUCCESS) line += " value " + std::string(value ? value : "", valueLength);
  if (status == TM_REPLY_ERROR) line += " error " + std::string(code) + ": " + message;
  logLine(line);
  delete[] static_cast<char*>(userData);
}

}  // namespace

TEST_APP_EXPORT int tmAppEntry(const TmEngineApi* engineApi, int argc, const char* const* argv) {
  api = engineApi;
  eventLog.clear();
  std::string line = "entry abi " + std::to_string(engineApi->abiVersion) + " args " + std::to_string(argc);
  for (int i = 0; i < argc; ++i) line += " [" + std::string(argv[i]) + "]";
  logLine(line);
  static TmAppCallbacks callbacks{};
  callbacks = TmAppCallbacks{nullptr, onFrame, onMetrics, onPointer, onKey, onChar, onFocus, onRunTasks,
                             onFontsChanged};
  api->setAppCallbacks(api->engine, &callbacks);
  api->requestFrame(api->engine);
  return 0;
}

TEST_APP_EXPORT size_t testAppLog(char* buffer, size_t capacity) {
  if (buffer && eventLog.size() <= capacity) std::memcpy(buffer, eventLog.data(), eventLog.size());
  return eventLog.size();
}

TEST_APP_EXPORT void testAppClearLog() { eventLog.clear(); }

// Sends a method call; logs "sent <tag>" when the send returns and
// "reply <tag> ..." when the reply arrives.
TEST_APP_EXPORT void testAppSend(const char* tag, const char* channel, const char* method, const char* argument) {
  char* userData = new char[std::strlen(tag) + 1];
  std::strcpy(userData, tag);
  api->sendChannelMessage(api->engine, channel, method, argument, std::strlen(argument), onReply, userData);
  logLine("sent " + std::string(tag));
}

TEST_APP_EXPORT size_t testAppMeasure(const char* text, float fontSize, TmTextMetrics* metrics, float* edges,
                                      size_t capacity) {
  return api->measureText(api->engine, text, std::strlen(text), fontSize, 400, metrics, edges, capacity);
}

// wakeUp from a thread other than the platform thread.
TEST_APP_EXPORT void testAppWakeFromThread() {
  std::thread worker([] { api->wakeUp(api->engine); });
  worker.join();
}

// The next onRunTasks shows the folder dialog and returns once it is closed.
TEST_APP_EXPORT void testAppPickFolderInNextTasks() { pickFolderInNextTasks = true; }

TEST_APP_EXPORT void testAppSetTimerDeadline(int64_t micros) { api->setTimerDeadline(api->engine, micros); }
TEST_APP_EXPORT void testAppRequestFrame() { api->requestFrame(api->engine); }

TEST_APP_EXPORT void testAppSetClipboard(const char* utf8) { api->setClipboardText(api->engine, utf8, std::strlen(utf8)); }
TEST_APP_EXPORT size_t testAppGetClipboard(char* buffer, size_t capacity) {
  return api->getClipboardText(api->engine, buffer, capacity);
}
