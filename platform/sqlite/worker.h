#pragma once
// The database worker: one background thread that runs jobs one at a time,
// in the order they were submitted. The thread starts with the first job.
// The thread code is chosen by file: worker_win.cpp (a Win32 thread, so that
// stop() can tell a thread the ending process has already killed) and
// worker_posix.cpp (std::thread).
//
// Threads: submit() and stop() from the owner's thread; jobs run on the
// worker thread.
// Shutdown: stop() (or the destructor) lets the jobs already submitted run,
// then joins the thread; jobs submitted after that are refused. When the
// process is ending and the system has already ended the worker thread (a
// DLL's static destructors on Windows run after that), stop() touches
// nothing the dead thread may have held and returns false.

#include <deque>
#include <functional>
#include <memory>

namespace sqlite {

class Worker {
 public:
  using Job = std::function<void()>;

  Worker();
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // False once the worker is stopping: the job was not taken.
  bool submit(Job job);
  // True when every job ran and the thread was joined (or never started);
  // false when the process is ending and the thread is already gone.
  bool stop();

  bool hasStarted() const;

 private:
  struct Impl;
  Impl* impl_;  // left alone (leaked) when the thread died with the process
};

}  // namespace sqlite
