/*
 * Runs queued jobs in order on one background thread, which the first submit starts. submit queues
 * a job under the mutex and wakes the thread. stop sets stopping_ and joins. runJobs returns once
 * stopping_ is set and the queue is empty.
 */
#include "platform/sqlite/worker.h"

namespace sqlite {

bool Worker::submit(Job job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return false;
    jobs_.push_back(std::move(job));
    if (!started_) {
      started_ = true;
      thread_ = std::thread([this] { runJobs(); });
    }
  }
  wake_.notify_one();
  return true;
}

void Worker::stop() {
  // The thread is moved out under the lock but joined after it is released, because runJobs needs
  // the same mutex to drain the jobs that remain.
  std::thread thread;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    thread = std::move(thread_);
  }
  wake_.notify_one();
  if (thread.joinable()) thread.join();
}

bool Worker::hasStarted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return started_;
}

void Worker::runJobs() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and every job has run
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace sqlite
