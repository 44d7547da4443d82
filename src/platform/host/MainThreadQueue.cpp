/*
 * Collects tasks under a mutex and runs them in batches on the draining thread.
 */
#include "platform/host/MainThreadQueue.h"

namespace mirel {

void MainThreadQueue::Post(Task task) {
  if (!task) return;
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
}

size_t MainThreadQueue::Drain() {
  std::vector<Task> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapping lets tasks run without the lock, so a task may call Post without deadlock.
    batch.swap(tasks_);
  }
  for (Task& task : batch) task();
  return batch.size();
}

size_t MainThreadQueue::Waiting() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

void MainThreadQueue::Clear() {
  std::lock_guard lock(mutex_);
  tasks_.clear();
}

}  // namespace mirel
