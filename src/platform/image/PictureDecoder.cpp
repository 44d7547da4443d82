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
    queue_.clear();
  }
  wake_.notify_all();
  for (auto& t : workers_) t.join();
}

uint64_t PictureDecoder::Decode(std::string bytes, std::string source, Callback callback,
                                TaskOwnerPtr owner) {
  uint64_t ticket;
  {
    std::lock_guard lock(mutex_);
    ticket = nextTicket_++;
    Job job{ticket, std::move(bytes), std::move(source), std::move(callback), owner != nullptr,
            owner, owner ? owner->epoch : 0};
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
  return ticket;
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
      ++running_;
    }
    DecodeResult result = PictureCodec::Decode(job.bytes, job.source);
    job.bytes.clear();
    job.bytes.shrink_to_fit();
    {
      std::lock_guard lock(mutex_);
      done_.push_back({std::move(job), std::move(result)});
      --running_;
    }
    idle_.notify_all();
  }
}

int PictureDecoder::Pump() {
  std::vector<Done> ready;
  {
    std::lock_guard lock(mutex_);
    ready.swap(done_);
  }
  int delivered = 0;
  for (auto& done : ready) {
    if (done.job.hasOwner) {
      auto owner = done.job.owner.lock();
      if (!owner || !owner->enabled || owner->epoch != done.job.epoch) continue;
    }
    if (done.job.callback) {
      done.job.callback(std::move(done.result));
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
