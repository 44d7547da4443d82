/*
 * Runs queued jobs one by one on a single thread. One mutex guards the queue and both flags; wake_
 * signals new work or stopping, and idle_ signals that the queue has drained.
 */
#include "platform/host/HostWorker.h"

#include <exception>

#include "platform/log/Log.h"

namespace mirel {

HostWorker::HostWorker() : thread_([this] { Loop(); }) {}

HostWorker::~HostWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void HostWorker::Run(Job job) {
  if (!job) return;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void HostWorker::Flush() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: Loop removes a job before running it, so busy_ covers that one.
  idle_.wait(lock, [this] { return stopping_ || (jobs_.empty() && !busy_); });
}

void HostWorker::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) break;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    // Unlocked while the job runs, so other threads, or the job itself, can call Run.
    lock.unlock();
    try {
      job();
    } catch (const std::exception& e) {
      Log::Error("host worker: a job failed: {}", e.what());
    }
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

}  // namespace mirel
