/*
 * Decides which gesture recognizer owns a pointer, and builds tap, long-press and pan recognizers
 * on top of that. The arena keeps one entry per pointer id, with members in the order they were
 * added: while an entry is open, an accept only marks an eager winner; once it is closed, the
 * eager winner or a sole member wins, and a sweep makes the first member win. Winning erases the
 * entry, rejects the other members and then accepts the winner.
 */
#include "platform/ui/gestures.h"

#include <algorithm>

#include "platform/ui/binding.h"

namespace ui {

GestureArena& gestureArena() { return Binding::instance().gestureArena(); }

// ---- GestureArena --------------------------------------------------------------

void GestureArena::add(int pointer, GestureArenaMember* member) {
  // operator[] creates the pointer's arena on the first add; a member already present is not added
  // twice.
  Arena& a = arenas_[pointer];
  if (std::find(a.members.begin(), a.members.end(), member) == a.members.end()) a.members.push_back(member);
}

void GestureArena::close(int pointer) {
  auto it = arenas_.find(pointer);
  if (it == arenas_.end()) return;
  Arena& a = it->second;
  a.open = false;
  // An empty arena is dropped; with an eager winner or just one member it resolves now; two or
  // more undecided members wait for resolve or sweep.
  if (a.members.empty()) {
    arenas_.erase(it);
  } else if (a.eagerWinner) {
    resolveInFavourOf(pointer, a, a.eagerWinner);
  } else if (a.members.size() == 1) {
    resolveInFavourOf(pointer, a, a.members.front());
  }
}

void GestureArena::sweep(int pointer) {
  auto it = arenas_.find(pointer);
  if (it == arenas_.end()) return;
  Arena& a = it->second;
  if (a.members.empty()) {
    arenas_.erase(it);
    return;
  }
  // The earliest added member wins, whatever the others wanted.
  resolveInFavourOf(pointer, a, a.members.front());
}

void GestureArena::resolve(int pointer, GestureArenaMember* member, bool accepted) {
  auto it = arenas_.find(pointer);
  if (it == arenas_.end()) return;
  Arena& a = it->second;
  auto m = std::find(a.members.begin(), a.members.end(), member);
  if (m == a.members.end()) return;
  if (!accepted) {
    a.members.erase(m);
    if (a.eagerWinner == member) a.eagerWinner = nullptr;
    member->rejectGesture(pointer);
    // The member's reject may have touched the map: look the arena up again.
    it = arenas_.find(pointer);
    if (it == arenas_.end()) return;
    Arena& b = it->second;
    if (b.open) return;
    if (b.members.empty())
      arenas_.erase(it);
    else if (b.members.size() == 1)
      resolveInFavourOf(pointer, b, b.members.front());
    return;
  }
  // While the arena is open, the first member to accept becomes the eager winner; later accepts
  // change nothing until close.
  if (a.open) {
    if (!a.eagerWinner) a.eagerWinner = member;
    return;
  }
  resolveInFavourOf(pointer, a, member);
}

void GestureArena::resolveInFavourOf(int pointer, Arena& arena, GestureArenaMember* winner) {
  // Members are moved out and the arena erased before any callback runs, because `arena` refers
  // into the map and callbacks may add to or resolve the same pointer.
  std::vector<GestureArenaMember*> members = std::move(arena.members);
  arenas_.erase(pointer);
  for (GestureArenaMember* m : members)
    if (m != winner) m->rejectGesture(pointer);
  winner->acceptGesture(pointer);
}

void GestureArena::removeMember(GestureArenaMember* member) {
  for (auto it = arenas_.begin(); it != arenas_.end();) {
    auto& v = it->second.members;
    v.erase(std::remove(v.begin(), v.end(), member), v.end());
    if (it->second.eagerWinner == member) it->second.eagerWinner = nullptr;
    // An open arena is kept even when it is empty.
    if (v.empty() && !it->second.open)
      it = arenas_.erase(it);
    else
      ++it;
  }
}

// ---- GestureRecognizer --------------------------------------------------------------

GestureRecognizer::~GestureRecognizer() {
  if (Binding* b = Binding::instanceOrNull()) b->gestureArena().removeMember(this);
}

void GestureRecognizer::resolve(bool accepted) {
  if (tracking_) gestureArena().resolve(pointer_, this, accepted);
}

void GestureRecognizer::giveUp() {
  if (!tracking_) return;
  int pointer = pointer_;
  gestureArena().resolve(pointer, this, false);
  // If the arena was already resolved, resolve returns without calling rejectGesture and tracking_
  // stays true, so the reset is done here directly.
  if (tracking_) rejectGesture(pointer);
}

static TapDetails detailsOf(const PointerEvent& e) { return {e.position, e.localPosition, e.clickCount, e.modifiers}; }

// ---- Tap ------------------------------------------------------------------------------

void TapGestureRecognizer::addPointer(const PointerEvent& down) {
  if (tracking_ || !(down.buttons & kPrimaryButton)) return;
  pointer_ = down.pointer;
  tracking_ = true;
  accepted_ = false;
  upSeen_ = false;
  downPosition_ = down.position;
  // Seeded from the down event so click count and modifiers come from it; the up only overwrites
  // the positions.
  up_ = detailsOf(down);
  gestureArena().add(pointer_, this);
  if (onTapDown) onTapDown(detailsOf(down));
}

void TapGestureRecognizer::handleEvent(const PointerEvent& e) {
  if (!tracking_ || e.pointer != pointer_) return;
  switch (e.kind) {
    case PointerEventKind::move:
      if ((e.position - downPosition_).distance() > kTouchSlop) giveUp();
      break;
    case PointerEventKind::up:
      upSeen_ = true;
      up_.globalPosition = e.position;
      up_.localPosition = e.localPosition;
      // A tap fires only once the up is seen and the arena is won, in either order.
      maybeFire();
      break;
    case PointerEventKind::cancel: giveUp(); break;
    default: break;
  }
}

void TapGestureRecognizer::acceptGesture(int) {
  accepted_ = true;
  maybeFire();
}

void TapGestureRecognizer::rejectGesture(int) {
  bool was = tracking_;
  reset();
  // Only a recognizer that was tracking reports a cancel, so a second reject stays silent.
  if (was && onTapCancel) onTapCancel();
}

void TapGestureRecognizer::maybeFire() {
  if (!tracking_ || !accepted_ || !upSeen_) return;
  TapDetails d = up_;
  // Callbacks may rebuild and replace them: keep copies.
  auto upCb = onTapUp;
  auto tapCb = onTap;
  // Reset before the callbacks run, so they find the recognizer idle and may start a new tap.
  reset();
  if (upCb) upCb(d);
  if (tapCb) tapCb();
}

void TapGestureRecognizer::reset() {
  tracking_ = false;
  accepted_ = false;
  upSeen_ = false;
}

// ---- Long press --------------------------------------------------------------------------

LongPressGestureRecognizer::~LongPressGestureRecognizer() { stopTimer(); }

void LongPressGestureRecognizer::stopTimer() {
  if (timer_) timer_->cancel();
  timer_.reset();
}

void LongPressGestureRecognizer::addPointer(const PointerEvent& down) {
  if (tracking_ || !(down.buttons & kPrimaryButton)) return;
  pointer_ = down.pointer;
  tracking_ = true;
  accepted_ = false;
  downPosition_ = down.position;
  gestureArena().add(pointer_, this);
  // The timer captures this; the destructor's stopTimer keeps it from firing afterwards.
  timer_ = async::Timer::oneShot(kLongPressTimeout, [this] {
    timer_.reset();
    if (!tracking_) return;
    accepted_ = true;  // recognised: from now on it is a long press
    resolve(true);
    // onLongPress runs only if the recognizer is still tracking after resolve, and through a copy.
    if (tracking_ && onLongPress) {
      auto cb = onLongPress;
      cb();
    }
  });
}

void LongPressGestureRecognizer::handleEvent(const PointerEvent& e) {
  if (!tracking_ || e.pointer != pointer_) return;
  switch (e.kind) {
    case PointerEventKind::move:
      // Before the timeout, movement past kTouchSlop gives up; after recognition, movement is
      // ignored.
      if (!accepted_ && (e.position - downPosition_).distance() > kTouchSlop) giveUp();
      break;
    case PointerEventKind::up:
      if (accepted_) {
        tracking_ = false;
        stopTimer();
        if (onLongPressUp) {
          auto cb = onLongPressUp;
          cb();
        }
      } else {
        giveUp();
      }
      break;
    case PointerEventKind::cancel: giveUp(); break;
    default: break;
  }
}

void LongPressGestureRecognizer::acceptGesture(int) {
  // Winning the arena (say, as its only member) is not yet a long press:
  // that takes the timeout.
}

void LongPressGestureRecognizer::rejectGesture(int) {
  stopTimer();
  tracking_ = false;
  accepted_ = false;
}

// ---- Pan ---------------------------------------------------------------------------------------

void PanGestureRecognizer::addPointer(const PointerEvent& down) {
  if (tracking_ || !(down.buttons & kPrimaryButton)) return;
  pointer_ = down.pointer;
  tracking_ = true;
  accepted_ = false;
  downGlobal_ = lastGlobal_ = down.position;
  downLocal_ = lastLocal_ = down.localPosition;
  gestureArena().add(pointer_, this);
}

void PanGestureRecognizer::handleEvent(const PointerEvent& e) {
  if (!tracking_ || e.pointer != pointer_) return;
  switch (e.kind) {
    case PointerEventKind::move: {
      if (!accepted_) {
        // Movement within kPanSlop of the down point neither starts nor updates the pan.
        if ((e.position - downGlobal_).distance() <= kPanSlop) break;
        accepted_ = true;
        resolve(true);
        if (!tracking_) break;
        if (onStart) onStart({downGlobal_, downLocal_});
      }
      // The first delta is measured from the down point, so it includes the slop: with a down at
      // (0,0) and a first qualifying move to (20,0), onStart reports (0,0) and the delta is
      // (20,0).
      Offset delta = e.position - lastGlobal_;
      lastGlobal_ = e.position;
      lastLocal_ = e.localPosition;
      if (onUpdate) onUpdate({e.position, e.localPosition, delta});
      break;
    }
    case PointerEventKind::up:
      if (accepted_) {
        tracking_ = false;
        accepted_ = false;
        if (onEnd) onEnd({e.position});
      } else {
        giveUp();
      }
      break;
    case PointerEventKind::cancel: giveUp(); break;
    default: break;
  }
}

// Winning the arena alone does not start a pan; that happens on the first move past kPanSlop.
void PanGestureRecognizer::acceptGesture(int) {}

void PanGestureRecognizer::rejectGesture(int) {
  bool started = accepted_;
  tracking_ = false;
  accepted_ = false;
  // onCancel is called only for a pan that had started; a rejection before the slop is passed
  // stays silent.
  if (started && onCancel) onCancel();
}

}  // namespace ui
