#include <windows.h>

#include <process.h>

#include "platform/sqlite/worker.h"

namespace sqlite {

struct Worker::Impl {
  SRWLOCK lock = SRWLOCK_INIT;
  CONDITION_VARIABLE wake = CONDITION_VARIABLE_INIT;
  std::deque<Job> jobs;   // guarded by lock
  bool stopping = false;  // guarded by lock
  bool started = false;   // guarded by lock
  HANDLE thread = nullptr;  // owner's thread only
  bool stopRequested = false;  // owner's thread only
  bool joined = false;         // owner's thread only

  static unsigned __stdcall runJobs(void* self) {
    auto* impl = static_cast<Impl*>(self);
    for (;;) {
      Job job;
      AcquireSRWLockExclusive(&impl->lock);
      while (!impl->stopping && impl->jobs.empty()) SleepConditionVariableSRW(&impl->wake, &impl->lock, INFINITE, 0);
      if (impl->jobs.empty()) {  // stopping, and every job has run
        ReleaseSRWLockExclusive(&impl->lock);
        return 0;
      }
      job = std::move(impl->jobs.front());
      impl->jobs.pop_front();
      ReleaseSRWLockExclusive(&impl->lock);
      job();
    }
  }
};

Worker::Worker() : impl_(new Impl) {}

Worker::~Worker() {
  if (stop()) delete impl_;
}

bool Worker::submit(Job job) {
  AcquireSRWLockExclusive(&impl_->lock);
  if (impl_->stopping) {
    ReleaseSRWLockExclusive(&impl_->lock);
    return false;
  }
  impl_->jobs.push_back(std::move(job));
  if (!impl_->started) {
    impl_->started = true;
    impl_->thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &Impl::runJobs, impl_, 0, nullptr));
  }
  ReleaseSRWLockExclusive(&impl_->lock);
  WakeConditionVariable(&impl_->wake);
  return true;
}

bool Worker::stop() {
  if (impl_->joined) return true;
  if (impl_->thread && !impl_->stopRequested && WaitForSingleObject(impl_->thread, 0) == WAIT_OBJECT_0) {
    // Ended although it was never told to stop: the process is ending and
    // has killed it (a DLL's static destructors run after that), perhaps
    // while it held the lock or one of SQLite's. Touch nothing.
    return false;
  }
  impl_->stopRequested = true;
  AcquireSRWLockExclusive(&impl_->lock);
  impl_->stopping = true;
  ReleaseSRWLockExclusive(&impl_->lock);
  WakeAllConditionVariable(&impl_->wake);
  if (impl_->thread) {
    WaitForSingleObject(impl_->thread, INFINITE);
    CloseHandle(impl_->thread);
  }
  impl_->joined = true;
  return true;
}

bool Worker::hasStarted() const {
  AcquireSRWLockShared(&impl_->lock);
  bool started = impl_->started;
  ReleaseSRWLockShared(&impl_->lock);
  return started;
}

}  // namespace sqlite
