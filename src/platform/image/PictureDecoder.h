#pragma once
// Decodes pictures on a small pool of worker threads and hands the results back on the main
// thread: Pump() (called from the engine's completions phase) runs the callbacks of every decode
// that has finished, in the order they finished. A callback whose owner is gone or was disabled
// since the request is dropped silently.
//
//   decoder.Decode(std::move(bytes), url, [](DecodeResult r) { ... }, behaviour->Owner());
//   ...
//   decoder.Pump();  // inside the frame
//
// The destructor stops the workers; decodes not yet delivered are dropped.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/image/PictureCodec.h"
#include "platform/time/TaskOwner.h"

namespace mirel {

class PictureDecoder {
 public:
  using Callback = std::function<void(DecodeResult)>;

  // `threads` is clamped to 1..4.
  explicit PictureDecoder(int threads = 2);
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // Queues a decode; returns its ticket (counting from 1).
  uint64_t Decode(std::string bytes, std::string source, Callback callback,
                  TaskOwnerPtr owner = nullptr);
  // Decodes on the calling thread.
  static DecodeResult DecodeNow(std::string_view bytes, std::string source) {
    return PictureCodec::Decode(bytes, std::move(source));
  }

  // Delivers finished decodes; returns how many callbacks ran.
  int Pump();
  // Blocks until every queued decode has finished (not delivered): for tests and shutdown.
  void WaitIdle();
  // Decodes queued or running, and finished ones not yet pumped.
  size_t Pending() const;
  int ThreadCount() const { return static_cast<int>(workers_.size()); }

 private:
  struct Job {
    uint64_t ticket;
    std::string bytes;
    std::string source;
    Callback callback;
    bool hasOwner;
    TaskOwnerWeak owner;
    uint64_t epoch;
  };
  struct Done {
    Job job;
    DecodeResult result;
  };
  void Work();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> queue_;
  std::vector<Done> done_;
  size_t running_ = 0;
  uint64_t nextTicket_ = 1;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace mirel
