#pragma once
// Gesture recognition over pointer events.
//
// Every recognizer that sees a pointer go down joins that pointer's arena.
// A recognizer resolves itself (accepts or rejects) as the gesture unfolds;
// when one accepts, all others lose. At pointer up an arena nobody won goes
// to its first member, the innermost recognizer: so of two nested tap
// handlers only the inner one taps.
//
//  tap        press and release within kTouchSlop; loses when it moves further
//  long press held kLongPressTimeout without moving beyond kTouchSlop; wins
//             at the timeout (the tap then loses), so a long press never taps
//  pan        wins once the pointer moves beyond kPanSlop with a button down
//
// Timers run on the current event loop's clock. UI thread only.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/async/clock.h"
#include "platform/async/timer.h"
#include "platform/ui/pointer_event.h"

namespace ui {

inline constexpr float kTouchSlop = 18.0f;
inline constexpr float kPanSlop = 2.0f;
inline constexpr async::Duration kLongPressTimeout = std::chrono::milliseconds(500);

class GestureArenaMember {
 public:
  virtual ~GestureArenaMember() = default;
  virtual void acceptGesture(int pointer) = 0;
  virtual void rejectGesture(int pointer) = 0;
};

class GestureArena {
 public:
  void add(int pointer, GestureArenaMember* member);
  // After the down event reached every target: a lone member wins at once.
  void close(int pointer);
  // After the up event: a still-open arena goes to its first member.
  void sweep(int pointer);
  void resolve(int pointer, GestureArenaMember* member, bool accepted);
  // A member going away leaves every arena it is in.
  void removeMember(GestureArenaMember* member);

 private:
  struct Arena {
    std::vector<GestureArenaMember*> members;
    bool open = true;
    bool resolved = false;
    GestureArenaMember* eagerWinner = nullptr;
  };
  void resolveInFavourOf(int pointer, Arena& arena, GestureArenaMember* winner);
  std::map<int, Arena> arenas_;
};

// The arena of the running binding.
GestureArena& gestureArena();

class GestureRecognizer : public GestureArenaMember {
 public:
  ~GestureRecognizer() override;
  // Called with the down event of a pointer that hit the owning box.
  virtual void addPointer(const PointerEvent& down) = 0;
  // Every later event of a tracked pointer (move, up, cancel).
  virtual void handleEvent(const PointerEvent& event) = 0;

 protected:
  void resolve(bool accepted);
  // Gives the gesture up: leaves the arena (or, if the arena is already
  // decided, just stops) and ends tracking through rejectGesture.
  void giveUp();
  int pointer_ = -1;
  bool tracking_ = false;
};

struct TapDetails {
  Offset globalPosition;
  Offset localPosition;
  uint32_t clickCount = 1;
  uint32_t modifiers = 0;
};

class TapGestureRecognizer : public GestureRecognizer {
 public:
  std::function<void(const TapDetails&)> onTapDown;  // at the press
  std::function<void(const TapDetails&)> onTapUp;
  std::function<void()> onTap;
  std::function<void()> onTapCancel;  // a press that will not tap
  void addPointer(const PointerEvent& down) override;
  void handleEvent(const PointerEvent& event) override;
  void acceptGesture(int pointer) override;
  void rejectGesture(int pointer) override;

 private:
  void maybeFire();
  void reset();
  Offset downPosition_;
  TapDetails up_;
  bool accepted_ = false;
  bool upSeen_ = false;
};

class LongPressGestureRecognizer : public GestureRecognizer {
 public:
  std::function<void()> onLongPress;  // at the timeout
  std::function<void()> onLongPressUp;
  void addPointer(const PointerEvent& down) override;
  void handleEvent(const PointerEvent& event) override;
  void acceptGesture(int pointer) override;
  void rejectGesture(int pointer) override;
  ~LongPressGestureRecognizer() override;

 private:
  void stopTimer();
  Offset downPosition_;
  std::shared_ptr<async::Timer> timer_;
  bool accepted_ = false;
};

struct DragStartDetails {
  Offset globalPosition, localPosition;
};
struct DragUpdateDetails {
  Offset globalPosition, localPosition, delta;
};
struct DragEndDetails {
  Offset globalPosition;
};

class PanGestureRecognizer : public GestureRecognizer {
 public:
  std::function<void(const DragStartDetails&)> onStart;
  std::function<void(const DragUpdateDetails&)> onUpdate;
  std::function<void(const DragEndDetails&)> onEnd;
  std::function<void()> onCancel;
  void addPointer(const PointerEvent& down) override;
  void handleEvent(const PointerEvent& event) override;
  void acceptGesture(int pointer) override;
  void rejectGesture(int pointer) override;

 private:
  Offset downGlobal_, downLocal_, lastGlobal_, lastLocal_;
  bool accepted_ = false;
};

}  // namespace ui
