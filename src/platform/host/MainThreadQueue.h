#pragma once
// Hands work from host threads to the main thread: Post() from any thread, Drain() on the main
// thread once per frame (an engine completion hook). What is posted while a drain runs waits
// for the next drain, so a result never lands in the frame that is already handling results.

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace mirel {

class MainThreadQueue {
 public:
  using Task = std::function<void()>;

  void Post(Task task);
  // Runs what was posted before this call, in posting order; returns how many ran.
  size_t Drain();
  size_t Waiting() const;
  // Forgets what is waiting without running it.
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Task> tasks_;
};

}  // namespace mirel
