#pragma once
// The database worker: one background thread that runs jobs one at a time,
// in the order they were submitted. The thread starts with the first job.
//
// Threads: submit() from any thread; jobs run on the worker thread.
// Shutdown: stop() (or the destructor) lets the jobs already submitted run,
// then joins the thread; jobs submitted after that are refused.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace sqlite {

class Worker {
 public:
  using Job = std::function<void()>;

  Worker() = default;
  ~Worker() { stop(); }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // False once the worker is stopping: the job was not taken.
  bool submit(Job job);
  void stop();

  bool hasStarted() const;

 private:
  void runJobs();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;  // guarded by mutex_
  bool stopping_ = false;  // guarded by mutex_
  std::thread thread_;     // guarded by mutex_
  bool started_ = false;   // guarded by mutex_
};

}  // namespace sqlite
