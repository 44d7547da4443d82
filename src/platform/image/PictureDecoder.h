#pragma once
// Decodes pictures (and encodes them as PNG) on a small pool of worker threads and hands the
// results back on the main thread: Pump() (called from the engine's completions phase) runs the
// callbacks of every job that has finished, in the order they finished. A callback whose owner is
// gone or was disabled since the request is dropped silently.
//
//   decoder.Decode(std::move(bytes), url, [](DecodeResult r) { ... }, behaviour->Owner());
//   decoder.EncodePng(picture, [](EncodeResult png) { ... });  // e.g. for a disk cache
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
  using EncodeCallback = std::function<void(EncodeResult)>;

  // `threads` is clamped to 1..4.
  explicit PictureDecoder(int threads = 2);
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // Queues a decode; returns its ticket (counting from 1). A picture beyond `limits` is refused
  // from its header (see PictureCodec::Decode).
  uint64_t Decode(std::string bytes, std::string source, Callback callback,
                  TaskOwnerPtr owner = nullptr, PictureLimits limits = {});
  // Encodes the picture as PNG on a worker (it takes tens of milliseconds for a poster).
  uint64_t EncodePng(std::shared_ptr<const Picture> picture, EncodeCallback callback,
                     TaskOwnerPtr owner = nullptr);
  // Runs other decoding work on the workers (an avatar package with its pictures, say): `work`
  // runs on a worker, and what it returns runs in Pump, under the same owner rules.
  uint64_t Run(std::function<std::function<void()>()> work, TaskOwnerPtr owner = nullptr) {
    return Queue(std::move(work), owner);
  }
  // Decodes on the calling thread.
  static DecodeResult DecodeNow(std::string_view bytes, std::string source, const PictureLimits& limits = {}) {
    return PictureCodec::Decode(bytes, std::move(source), limits);
  }

  // Delivers finished decodes; returns how many callbacks ran.
  int Pump();
  // Blocks until every queued decode has finished (not delivered): for tests and shutdown.
  void WaitIdle();
  // Jobs queued or running, and finished ones not yet pumped.
  size_t Pending() const;
  int ThreadCount() const { return static_cast<int>(workers_.size()); }

 private:
  // A job runs `work` on a worker; what it returns is run by Pump when the owner still agrees.
  using Delivery = std::function<void()>;
  struct Job {
    uint64_t ticket = 0;
    std::function<Delivery()> work;
    bool hasOwner = false;
    TaskOwnerWeak owner;
    uint64_t epoch = 0;
  };
  struct Done {
    Job job;
    Delivery deliver;
  };
  uint64_t Queue(std::function<Delivery()> work, const TaskOwnerPtr& owner);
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
