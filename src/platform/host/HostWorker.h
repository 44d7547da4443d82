#pragma once
// One thread of the host that runs jobs in the order they were given; blocking work (network
// lookups, file appends) happens here, never in the frame. Destroying the worker finishes the
// job that is running, drops those still waiting and joins the thread.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace mirel {

class HostWorker {
 public:
  using Job = std::function<void()>;

  HostWorker();
  ~HostWorker();
  HostWorker(const HostWorker&) = delete;
  HostWorker& operator=(const HostWorker&) = delete;

  void Run(Job job);
  // Blocks until every job given so far has run (tests and shutdown paths; never the frame).
  void Flush();

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: started once the members above exist
};

}  // namespace mirel
