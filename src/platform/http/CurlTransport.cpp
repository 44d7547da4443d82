/*
 * Runs HTTP transfers on one curl multi handle and hands their results back through two queues.
 * Send puts a Transfer in active_, or has Fail queue an error in ready_ when the request cannot
 * start. Pump calls Collect, which drives curl, has Finish fill in status and errors, and moves
 * ended transfers from active_ to ready_; Pump then swaps ready_ into delivering_ and runs the
 * callbacks. A request sits in one of these containers until its callback starts or Cancel removes
 * it. BlockingGetNoRedirect uses an easy handle of its own and touches none of them.
 */
#include "platform/http/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/http/FormEncoding.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

void GlobalInit() {
  // Several transports may be constructed, but curl's global state is set up once per process;
  // call_once also makes a second thread wait until that is done.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

// Returns a view into the caller's text, so the result must not outlive it. Line endings are
// stripped at the back only, where a received header line carries its CR LF.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                           text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

// Adds one received header line to `headers`; a status line starts a new answer (after a
// redirect, or a 100 Continue), so the headers of the earlier one are dropped.
void AddHeaderLine(std::vector<HttpHeader>& headers, std::string_view line) {
  if (line.rfind("HTTP/", 0) == 0) {
    headers.clear();
    return;
  }
  if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
    // A continuation with no header before it has nothing to extend and is dropped.
    if (!headers.empty()) {  // a folded continuation of the previous header
      std::string_view more = Trim(line);
      if (!more.empty()) {
        std::string& value = headers.back().value;
        value.push_back(' ');
        value.append(more.data(), more.size());
      }
    }
    return;
  }
  // Splits at the first colon, so later ones stay in the value: "X-Time: 12:30" splits at index 6
  // and gives "X-Time" and "12:30".
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;  // the blank line that ends the head
  headers.push_back({std::string(Trim(line.substr(0, colon))),
                     std::string(Trim(line.substr(colon + 1)))});
}

// Options shared by pumped requests and the blocking lookup.
void ApplySettings(CURL* easy, const HttpSettings& settings) {
  // Keeps curl from using signals for its time-outs. Signals act on the whole process, and the
  // blocking lookup may run on another thread while transfers are pumped.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, settings.lowSpeedBytes);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.lowSpeedTime.count()));
  // Left unset for zero, which keeps curl's default of no overall limit.
  if (settings.totalTimeout.count() > 0) {
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.totalTimeout.count()));
  }
  if (!settings.userAgent.empty()) curl_easy_setopt(easy, CURLOPT_USERAGENT, settings.userAgent.c_str());
  curl_easy_setopt(easy, CURLOPT_NOPROXY, settings.noProxy.c_str());
  // Only the web's own protocols, also when a server redirects elsewhere (no file:// and such).
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
}

std::string ErrorText(int code, const char* buffer) {
  // The buffer holds curl's specific message when it wrote one; otherwise the generic text for the
  // code is used. Callers zero the buffer beforehand, so an unwritten one reads as blank.
  std::string detail = buffer ? std::string(Trim(buffer)) : std::string();
  if (!detail.empty()) return detail;
  return curl_easy_strerror(static_cast<CURLcode>(code));
}

}  // namespace

// Everything one pumped request needs until it ends. curl holds raw pointers to this object, its
// error buffer and its body, so it lives on the heap behind a unique_ptr and must not move while
// the easy handle exists.
struct CurlTransport::Transfer {
  uint64_t id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;  // the request body; curl reads it in place, so it lives here
  HttpCallback callback;
  HttpResponse response;
  size_t maxBody = 0;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    // The easy handle goes first because it still refers to the header list. It must already be
    // out of the multi handle by then.
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    size_t bytes = size * count;
    // A chunk that would pass the limit is refused whole. With maxBody 10 and 8 bytes held, 2 more
    // fit exactly, while 3 more would make 11, so the transfer stops with the first 8 bytes kept.
    if (transfer->response.body.size() + bytes > transfer->maxBody) {
      transfer->tooLarge = true;
      return 0;  // makes curl stop the transfer
    }
    transfer->response.body.append(data, bytes);
    return bytes;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    AddHeaderLine(transfer->response.headers, std::string_view(data, size * count));
    return size * count;
  }
};

CurlTransport::CurlTransport(HttpSettings settings) : settings_(std::move(settings)) {
  GlobalInit();
  multi_ = curl_multi_init();
  // multi_ stays null after this, and the other methods check for it: Send turns each request into
  // a queued failure, and Collect and Wait return at once.
  if (!multi_) {
    Log::Error("HTTP transport: curl could not create its transfer set; every request will fail");
    return;
  }
  if (settings_.maxConnections > 0) {
    curl_multi_setopt(Multi(multi_), CURLMOPT_MAXCONNECTS, settings_.maxConnections);
  }
  if (settings_.maxHostConnections > 0) {
    curl_multi_setopt(Multi(multi_), CURLMOPT_MAX_HOST_CONNECTIONS, settings_.maxHostConnections);
  }
}

CurlTransport::~CurlTransport() {
  for (auto& [id, transfer] : active_) {
    // curl wants easy handles detached from the multi handle before they are cleaned up, and the
    // multi handle cleaned up last. Hence three steps: remove each handle, destroy the Transfers,
    // then free the multi handle.
    if (multi_) curl_multi_remove_handle(Multi(multi_), transfer->easy);
  }
  active_.clear();
  if (multi_) curl_multi_cleanup(Multi(multi_));
}

HttpRequestHandle CurlTransport::Send(HttpRequest request, HttpCallback callback) {
  // The id is taken before any check, so a request that fails at once also gets a valid handle and
  // can be cancelled before its error is delivered. Ids start at 1 because 0 marks an invalid
  // handle.
  uint64_t id = nextId_++;
  if (std::string problem = request.Problem(); !problem.empty()) {
    Fail(id, std::move(callback), "request not sent: " + problem);
    return HttpRequestHandle(id);
  }
  if (!multi_) {
    Fail(id, std::move(callback), "request not sent: the HTTP transport did not start");
    return HttpRequestHandle(id);
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->id = id;
  transfer->callback = std::move(callback);
  transfer->maxBody = request.maxBodyBytes > 0 ? request.maxBodyBytes : settings_.maxBodyBytes;
  transfer->easy = curl_easy_init();
  if (!transfer->easy) {
    Fail(id, std::move(transfer->callback), "request not sent: curl could not create a transfer");
    return HttpRequestHandle(id);
  }
  CURL* easy = transfer->easy;
  ApplySettings(easy, settings_);
  // Set after ApplySettings, because the later value replaces the transport-wide one.
  if (request.totalTimeout.count() > 0) {
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
  }
  std::string wireUrl = request.WireUrl();  // curl copies the address
  curl_easy_setopt(easy, CURLOPT_URL, wireUrl.c_str());
  // Lets Collect get from the easy handle curl reports back to this Transfer.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, settings_.maxRedirects);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  // Lets curl refuse an answer whose announced length is over the limit; OnBody counts the bytes
  // that really arrive, for answers that announce none.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->maxBody));

  // Headers in the caller's order. "Name;" is curl's way of sending a header with no value.
  auto append = [&](const std::string& line) {
    curl_slist* grown = curl_slist_append(transfer->headers, line.c_str());
    // On failure curl returns null and leaves the old list intact, so the pointer is replaced only
    // on success and the destructor can still free the list.
    if (grown) transfer->headers = grown;
    return grown != nullptr;
  };
  bool headersOk = true;
  for (const HttpHeader& header : request.headers) {
    headersOk &= append(header.value.empty() ? header.name + ";" : header.name + ": " + header.value);
  }
  bool hasBody = request.method != HttpMethod::Get;
  if (hasBody && !request.FindHeader("Content-Type")) {
    if (request.bodyKind == HttpBodyKind::Form) {
      headersOk &= append("Content-Type: application/x-www-form-urlencoded");
    } else if (request.bodyKind == HttpBodyKind::Raw) {
      headersOk &= append("Content-Type: application/octet-stream");
    }
  }
  if (hasBody && !request.FindHeader("Expect")) headersOk &= append("Expect:");  // no 100-continue wait
  if (!headersOk) {
    Fail(id, std::move(transfer->callback), "request not sent: out of memory for its headers");
    return HttpRequestHandle(id);
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

  if (request.bodyKind == HttpBodyKind::Form) {
    // The body must be in its final place before CURLOPT_POSTFIELDS below takes its address, as
    // curl does not copy it.
    transfer->body = FormEncoding::Encode(request.form);
  } else if (request.bodyKind == HttpBodyKind::Raw) {
    transfer->body = std::move(request.body);
  }
  switch (request.method) {
    case HttpMethod::Get: curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L); break;
    case HttpMethod::Post:
    case HttpMethod::Put:
    case HttpMethod::Delete:
      // POSTFIELDS already makes the request a POST, so only PUT and DELETE need their method name
      // set.
      if (request.method != HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, std::string(HttpMethodName(request.method)).c_str());
      }
      // POST and PUT set the body even when it is empty, which sends a length of 0. A DELETE
      // without a body skips this and goes out with no body at all.
      if (request.method != HttpMethod::Delete || request.bodyKind != HttpBodyKind::None) {
        // The explicit size lets a raw body contain NUL bytes; without it curl would measure the
        // text with strlen.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.c_str());
      }
      break;
  }

  CURLMcode added = curl_multi_add_handle(Multi(multi_), easy);
  if (added != CURLM_OK) {
    Fail(id, std::move(transfer->callback),
         std::string("request not sent: ") + curl_multi_strerror(added));
    return HttpRequestHandle(id);
  }
  // Moving the unique_ptr leaves the Transfer at the same address, so the pointers given to curl
  // stay valid.
  active_.emplace(id, std::move(transfer));
  return HttpRequestHandle(id);
}

// Queues the failure instead of calling back, so that errors found inside Send also reach the
// caller through a later Pump. The status stays 0, which Outcome() reads as a transport failure.
void CurlTransport::Fail(uint64_t id, HttpCallback callback, std::string error) {
  HttpResponse response;
  response.error = std::move(error);
  ready_.push_back({id, std::move(callback), std::move(response)});
}

bool CurlTransport::EraseFinished(std::deque<Finished>& queue, uint64_t id) {
  auto it = std::find_if(queue.begin(), queue.end(), [&](const Finished& f) { return f.id == id; });
  if (it == queue.end()) return false;
  queue.erase(it);
  return true;
}

bool CurlTransport::Cancel(HttpRequestHandle handle) {
  if (!handle.Valid()) return false;
  if (auto it = active_.find(handle.Id()); it != active_.end()) {
    // Detached from the multi handle first, since erasing the entry destroys the easy handle.
    curl_multi_remove_handle(Multi(multi_), it->second->easy);
    active_.erase(it);
    return true;
  }
  // A callback may cancel a request later in the batch being delivered, so delivering_ is searched
  // too. The request whose callback is running has left it already, and cancelling that one
  // returns false.
  return EraseFinished(ready_, handle.Id()) || EraseFinished(delivering_, handle.Id());
}

void CurlTransport::Finish(Transfer& transfer, int curlCode) {
  HttpResponse& response = transfer.response;
  // Read for failed transfers too: one that breaks off after its head keeps the status along with
  // an error, and Outcome() lets the error win.
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
  char* url = nullptr;
  if (curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url) {
    response.effectiveUrl = url;
  }
  if (curlCode != CURLE_OK) {
    // Stopping from OnBody reaches us as a plain write error; tooLarge is what tells it apart and
    // gives the clearer message.
    if (transfer.tooLarge || curlCode == CURLE_FILESIZE_EXCEEDED) {
      response.error = "response body larger than " + std::to_string(transfer.maxBody) + " bytes";
    } else {
      response.error = ErrorText(curlCode, transfer.errorBuffer);
    }
  }
}

void CurlTransport::Collect() {
  if (!multi_) return;
  int running = 0;
  curl_multi_perform(Multi(multi_), &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* raw = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
    int code = message->data.result;  // read before the message is invalidated below
    curl_multi_remove_handle(Multi(multi_), message->easy_handle);
    if (!raw) continue;
    auto it = active_.find(raw->id);
    if (it == active_.end()) continue;
    Finish(*raw, code);
    // Finish must run before this line moves the response out. The erase that follows destroys the
    // Transfer, so raw must not be used after it.
    ready_.push_back({raw->id, std::move(raw->callback), std::move(raw->response)});
    active_.erase(it);
  }
}

void CurlTransport::Pump() {
  if (pumping_) return;  // a callback that pumps again would reorder completions
  pumping_ = true;
  Collect();
  // Only what finished before this point is delivered now; what finishes because of a callback
  // waits for the next Pump, so a callback that sends again cannot keep this one going.
  delivering_.swap(ready_);
  while (!delivering_.empty()) {
    // Taken out of the queue before the call, so a callback that cancels other requests can change
    // delivering_ without touching the entry in use.
    Finished finished = std::move(delivering_.front());
    delivering_.pop_front();
    if (!finished.callback) continue;
    try {
      finished.callback(std::move(finished.response));
    } catch (const std::exception& error) {
      Log::Error("HTTP callback threw: {}", error.what());
    }
  }
  pumping_ = false;
}

size_t CurlTransport::Pending() const {
  return active_.size() + ready_.size() + delivering_.size();
}

void CurlTransport::Wait(std::chrono::milliseconds limit) {
  // With something in ready_ the next Pump already has work, and with nothing active there is
  // nothing to wait for.
  if (!multi_ || !ready_.empty() || active_.empty()) return;
  curl_multi_poll(Multi(multi_), nullptr, 0, static_cast<int>(limit.count()), nullptr);
}

RedirectLookup CurlTransport::BlockingGetNoRedirect(const std::string& url) {
  RedirectLookup result;
  HttpRequest request = HttpRequest::Get(url);
  if (std::string problem = request.Problem(); !problem.empty()) {
    result.error = "request not sent: " + problem;
    return result;
  }
  CURL* easy = curl_easy_init();
  if (!easy) {
    result.error = "request not sent: curl could not create a transfer";
    return result;
  }
  struct Head {
    std::vector<HttpHeader> headers;
    bool bodyStarted = false;
  } head;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  ApplySettings(easy, settings_);
  if (request.totalTimeout.count() > 0) {
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
  }
  std::string wireUrl = request.WireUrl();
  curl_easy_setopt(easy, CURLOPT_URL, wireUrl.c_str());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &head);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION,
                   +[](char* data, size_t size, size_t count, void* self) -> size_t {
                     // Goes through the same parser as pumped requests, so the head of an interim
                     // answer is dropped and Location comes from the final one.
                     AddHeaderLine(static_cast<Head*>(self)->headers, std::string_view(data, size * count));
                     return size * count;
                   });
  // The body is not wanted: the first body bytes end the transfer.
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &head);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char*, size_t, size_t, void* self) -> size_t {
    static_cast<Head*>(self)->bodyStarted = true;
    return 0;
  });
  CURLcode code = curl_easy_perform(easy);
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
  // The write callback refuses the body on purpose, which curl reports as a write error. A 302
  // with a body thus ends in CURLE_WRITE_ERROR with bodyStarted set and counts as answered; a
  // write error without that flag is still reported.
  if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && head.bodyStarted)) {
    result.error = ErrorText(code, errorBuffer);
  }
  curl_easy_cleanup(easy);
  for (const HttpHeader& header : head.headers) {
    if (HeaderNameEquals(header.name, "Location")) {
      result.location = header.value;
      break;
    }
  }
  return result;
}

}  // namespace mirel
