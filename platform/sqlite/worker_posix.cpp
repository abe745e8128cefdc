/*
 * Runs Worker on std::thread, with all state in Impl behind one mutex. submit queues a job, starts
 * the thread on first use and wakes it. runJobs pops jobs in order and runs each outside the lock.
 * stop sets stopping, wakes the thread and joins it once the queue is drained.
 */
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/sqlite/worker.h"

namespace sqlite {

struct Worker::Impl {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;  // guarded by mutex
  bool stopping = false;  // guarded by mutex
  bool started = false;   // guarded by mutex
  std::thread thread;

  void runJobs() {
    for (;;) {
      Job job;
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (jobs.empty()) return;  // stopping, and every job has run
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      job();
    }
  }
};

Worker::Worker() : impl_(new Impl) {}

Worker::~Worker() {
  stop();
  delete impl_;
}

bool Worker::submit(Job job) {
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->stopping) return false;
    impl_->jobs.push_back(std::move(job));
    if (!impl_->started) {
      impl_->started = true;
      // Captures the Impl pointer rather than this, so the thread uses only Impl, which the
      // destructor deletes only after stop has joined.
      impl_->thread = std::thread([impl = impl_] { impl->runJobs(); });
    }
  }
  impl_->wake.notify_one();
  return true;
}

bool Worker::stop() {
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->wake.notify_one();
  // POSIX processes run static destructors with every thread alive.
  if (impl_->thread.joinable()) impl_->thread.join();
  return true;
}

bool Worker::hasStarted() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->started;
}

}  // namespace sqlite
