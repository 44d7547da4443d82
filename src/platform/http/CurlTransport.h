#pragma once
// The HTTP transport on libcurl's multi interface. No threads of its own: every transfer moves
// forward inside Pump() (and Wait()), so callbacks run on the thread that pumps.

#include <deque>
#include <memory>
#include <unordered_map>

#include "platform/http/HttpSettings.h"
#include "platform/http/HttpTransport.h"

namespace mirel {

class CurlTransport final : public HttpTransport {
 public:
  explicit CurlTransport(HttpSettings settings = {});
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  HttpRequestHandle Send(HttpRequest request, HttpCallback callback) override;
  bool Cancel(HttpRequestHandle handle) override;
  void Pump() override;
  size_t Pending() const override;
  void Wait(std::chrono::milliseconds limit) override;
  RedirectLookup BlockingGetNoRedirect(const std::string& url) override;

  const HttpSettings& Settings() const { return settings_; }

 private:
  struct Transfer;
  struct Finished {
    uint64_t id;
    HttpCallback callback;
    HttpResponse response;
  };

  void Collect();
  void Finish(Transfer& transfer, int curlCode);
  void Fail(uint64_t id, HttpCallback callback, std::string error);
  static bool EraseFinished(std::deque<Finished>& queue, uint64_t id);

  HttpSettings settings_;
  void* multi_ = nullptr;  // CURLM*
  uint64_t nextId_ = 1;
  std::unordered_map<uint64_t, std::unique_ptr<Transfer>> active_;
  std::deque<Finished> ready_;       // finished, waiting for the next Pump
  std::deque<Finished> delivering_;  // the batch the current Pump is calling back
  bool pumping_ = false;
};

}  // namespace mirel
