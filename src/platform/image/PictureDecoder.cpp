/*
 * Passes jobs to worker threads and their results back through two lists guarded by mutex_. Queue
 * appends to queue_; a worker in Work takes the front job, runs it unlocked and puts the function
 * it returns in done_; Pump empties done_ and runs those functions on its caller's thread.
 * Callbacks therefore run only when Pump is called.
 */
#include "platform/image/PictureDecoder.h"

#include <SDL_thread.h>

#include <algorithm>

namespace mirel {

PictureDecoder::PictureDecoder(int threads) {
  PictureCodec::EnsureReady();  // load the codecs before any worker needs them
  threads = std::clamp(threads, 1, 4);
  for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

PictureDecoder::~PictureDecoder() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Jobs not yet started are discarded; one already running is finished, and the joins below
    // wait for it.
    queue_.clear();
  }
  wake_.notify_all();
  for (auto& t : workers_) t.join();
}

uint64_t PictureDecoder::Queue(std::function<Delivery()> work, const TaskOwnerPtr& owner) {
  uint64_t ticket;
  {
    std::lock_guard lock(mutex_);
    ticket = nextTicket_++;
    Job job;
    job.ticket = ticket;
    job.work = std::move(work);
    // Recorded separately because an empty weak pointer looks the same as one whose owner is gone,
    // and a job without an owner must still be delivered.
    job.hasOwner = owner != nullptr;
    job.owner = owner;
    // The owner's epoch at request time; Pump drops the result if it has changed by then.
    job.epoch = owner ? owner->epoch : 0;
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
  return ticket;
}

uint64_t PictureDecoder::Decode(std::string bytes, std::string source, Callback callback,
                                TaskOwnerPtr owner, PictureLimits limits) {
  auto work = [bytes = std::move(bytes), source = std::move(source), callback = std::move(callback),
               limits]() mutable -> Delivery {
    // std::function must be copyable, so the result is held by shared_ptr and moved out once at
    // delivery.
    auto result = std::make_shared<DecodeResult>(PictureCodec::Decode(bytes, std::move(source), limits));
    return [result, callback = std::move(callback)] {
      if (callback) callback(std::move(*result));
    };
  };
  return Queue(std::move(work), owner);
}

uint64_t PictureDecoder::EncodePng(std::shared_ptr<const Picture> picture, EncodeCallback callback,
                                   TaskOwnerPtr owner) {
  auto work = [picture = std::move(picture), callback = std::move(callback)]() mutable -> Delivery {
    auto result = std::make_shared<EncodeResult>();
    if (picture) *result = PictureCodec::EncodePng(*picture);
    else result->error = "cannot encode a missing picture";
    // The picture travels back with the result: if this job holds its last reference, it is
    // released on the main thread, where the textures it may own must be freed.
    return [result, picture = std::move(picture), callback = std::move(callback)]() mutable {
      if (callback) callback(std::move(*result));
      picture.reset();
    };
  };
  return Queue(std::move(work), owner);
}

void PictureDecoder::Work() {
  // SDL keeps its error text in thread-local storage; free it when this worker ends.
  struct TlsCleanup {
    ~TlsCleanup() { SDL_TLSCleanup(); }
  } cleanup;
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      // Raised under the same lock that removes the job, so WaitIdle cannot see an empty queue and
      // miss it.
      ++running_;
    }
    Delivery deliver = job.work();
    job.work = nullptr;  // frees the input bytes now
    {
      std::lock_guard lock(mutex_);
      // Storing the result and lowering running_ under one lock keeps the job counted in Pending
      // throughout.
      done_.push_back({std::move(job), std::move(deliver)});
      --running_;
    }
    idle_.notify_all();
  }
}

int PictureDecoder::Pump() {
  std::vector<Done> ready;
  {
    std::lock_guard lock(mutex_);
    // Taking the list out lets callbacks run without the lock, so they can queue new jobs without
    // deadlock; anything finished meanwhile waits for the next Pump.
    ready.swap(done_);
  }
  int delivered = 0;
  for (auto& done : ready) {
    if (done.job.hasOwner) {
      auto owner = done.job.owner.lock();
      // Tested right before each delivery, so an earlier callback in this Pump can still cancel a
      // later one by disabling its owner.
      if (!owner || !owner->enabled || owner->epoch != done.job.epoch) continue;
    }
    if (done.deliver) {
      done.deliver();
      ++delivered;
    }
  }
  return delivered;
}

void PictureDecoder::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

size_t PictureDecoder::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + running_ + done_.size();
}

}  // namespace mirel
