/*
 * Keeps a list of fault rules and applies them to requests through the server's routing hooks. The
 * control endpoint adds, lists and clears rules; the pre-routing hook takes the matching rule for
 * each other path and either answers at once, delays, or lets the route run. A truncated reply
 * needs both hooks: the first marks the response with a header, the second finds the mark and cuts
 * the body. The handlers share the rule list under one mutex and capture this object, so it must
 * outlive the server's use of them.
 */
#include "server/FaultInjector.h"

#include <chrono>
#include <thread>

#include "platform/log/Log.h"
#include "server/Envelope.h"
#include "server/LogText.h"

namespace mirel {
namespace {

constexpr const char* kControlPath = "/test/faults";
// Marks a request whose reply the post-routing hook must spoil.
constexpr const char* kSpoilHeader = "X-Mirel-Fault";

bool Matches(const FaultRule& rule, const std::string& path) {
  if (!rule.path.empty() && rule.path.back() == '*')
    return path.compare(0, rule.path.size() - 1, rule.path, 0, rule.path.size() - 1) == 0;
  return rule.path == path;
}

}  // namespace

bool FaultInjector::IsLoopback(const std::string& address) {
  if (address == "::1") return true;
  std::string v4 = address.rfind("::ffff:", 0) == 0 ? address.substr(7) : address;
  if (v4.rfind("127.", 0) != 0) return false;
  // Four decimal parts, nothing else.
  int dots = 0;
  for (char c : v4) {
    if (c == '.') ++dots;
    else if (c < '0' || c > '9') return false;
  }
  return dots == 3;
}

std::optional<FaultKind> FaultInjector::ParseKind(const std::string& text) {
  if (text == "404") return FaultKind::NotFound;
  if (text == "500") return FaultKind::ServerError;
  if (text == "malformed") return FaultKind::Malformed;
  if (text == "truncated") return FaultKind::Truncated;
  if (text == "delay") return FaultKind::Delay;
  if (text == "drop") return FaultKind::Drop;
  return std::nullopt;
}

const char* FaultInjector::KindName(FaultKind kind) {
  switch (kind) {
    case FaultKind::NotFound: return "404";
    case FaultKind::ServerError: return "500";
    case FaultKind::Malformed: return "malformed";
    case FaultKind::Truncated: return "truncated";
    case FaultKind::Delay: return "delay";
    case FaultKind::Drop: return "drop";
  }
  return "?";
}

void FaultInjector::Add(FaultRule rule) {
  std::lock_guard lock(mutex_);
  std::erase_if(rules_, [&](const FaultRule& r) { return r.path == rule.path; });
  rules_.push_back(std::move(rule));
}

bool FaultInjector::Armed() {
  std::lock_guard lock(mutex_);
  return !rules_.empty();
}

void FaultInjector::Clear() {
  std::lock_guard lock(mutex_);
  rules_.clear();
}

std::optional<FaultRule> FaultInjector::Take(const std::string& path) {
  std::lock_guard lock(mutex_);
  for (auto it = rules_.begin(); it != rules_.end(); ++it) {
    if (!Matches(*it, path)) continue;
    // Copied before the count changes, because erase destroys the element. A count of 2 goes to 1,
    // then to 0 and the rule is gone after its second use; -1 is never counted down.
    FaultRule rule = *it;
    if (it->remaining > 0 && --it->remaining == 0) rules_.erase(it);
    return rule;
  }
  return std::nullopt;
}

FaultInjector::FaultInjector(httplib::Server& http) {
  auto refuse = [](std::string_view text) { return envelope::PortalRefusal(RefusalCode::BadRequest, text); };

  http.Post(kControlPath, [this, refuse](const httplib::Request& req, httplib::Response& res) {
    if (!IsLoopback(req.remote_addr)) return SendJson(res, envelope::PortalRefusal(RefusalCode::Unauthorized, "loopback only"), 403);
    auto body = ParseJsonObject(req, res, refuse);
    // ParseJsonObject has already written the 400 reply.
    if (!body) return;
    const Json& b = *body;
    if (!b.contains("path") || !b["path"].is_string() || b["path"].get<std::string>().empty() ||
        b["path"].get<std::string>().front() != '/')
      return SendJson(res, refuse("\"path\" must be a string starting with /"), 400);
    if (!b.contains("fault") || !b["fault"].is_string())
      return SendJson(res, refuse("\"fault\" must be a string"), 400);
    auto kind = ParseKind(b["fault"].get<std::string>());
    if (!kind) return SendJson(res, refuse("unknown fault " + b["fault"].get<std::string>()), 400);
    // Starts with no delay and no limit on uses; the optional members below override these.
    FaultRule rule{b["path"].get<std::string>(), *kind, 0, -1};
    if (b.contains("delayMs")) {
      // The range is checked on 64 bits before the value is narrowed to int, so 3000000000 is
      // refused rather than wrapped.
      if (!b["delayMs"].is_number_integer() || b["delayMs"].get<int64_t>() < 0 ||
          b["delayMs"].get<int64_t>() > kMaxDelayMs)
        return SendJson(res, refuse("\"delayMs\" must be an integer from 0 to 10000"), 400);
      rule.delayMs = b["delayMs"].get<int>();
    }
    if (b.contains("times")) {
      // Zero is refused because Take counts down only positive values and would keep such a rule
      // in force.
      if (!b["times"].is_number_integer() || b["times"].get<int64_t>() < 1 || b["times"].get<int64_t>() > 1000000)
        return SendJson(res, refuse("\"times\" must be a positive integer"), 400);
      rule.remaining = b["times"].get<int>();
    }
    Log::Info("test fault: {} answers {}", LogText(rule.path), KindName(rule.kind));
    Add(rule);
    SendJson(res, envelope::PortalOk(nullptr));
  });

  http.Delete(kControlPath, [this](const httplib::Request& req, httplib::Response& res) {
    if (!IsLoopback(req.remote_addr)) return SendJson(res, envelope::PortalRefusal(RefusalCode::Unauthorized, "loopback only"), 403);
    Clear();
    SendJson(res, envelope::PortalOk(nullptr));
  });

  http.Get(kControlPath, [this](const httplib::Request& req, httplib::Response& res) {
    if (!IsLoopback(req.remote_addr)) return SendJson(res, envelope::PortalRefusal(RefusalCode::Unauthorized, "loopback only"), 403);
    Json list = Json::array();
    // Held until the handler returns. The mutex is not recursive, so nothing below may call Add,
    // Clear, Armed or Take.
    std::lock_guard lock(mutex_);
    for (const FaultRule& r : rules_)
      list.push_back({{"path", r.path}, {"fault", KindName(r.kind)}, {"delayMs", r.delayMs}, {"times", r.remaining}});
    SendJson(res, envelope::PortalOk(std::move(list)));
  });

  http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (req.path == kControlPath) return httplib::Server::HandlerResponse::Unhandled;
    // Take returns a copy and releases the lock, so a long delay below does not hold up other
    // requests at the rule list.
    auto rule = Take(req.path);
    if (!rule) return httplib::Server::HandlerResponse::Unhandled;
    switch (rule->kind) {
      case FaultKind::NotFound:
        SendJson(res, envelope::PortalRefusal(RefusalCode::NotFound, "test fault"), 404);
        return httplib::Server::HandlerResponse::Handled;
      case FaultKind::ServerError:
        SendJson(res, envelope::PortalRefusal(RefusalCode::ServerError, "test fault"), 500);
        return httplib::Server::HandlerResponse::Handled;
      case FaultKind::Malformed:
        res.status = 200;
        res.set_content("{\"code\":0,\"msg\":\"success\",\"data\":{\"totalCount\":<not json>", "application/json");
        return httplib::Server::HandlerResponse::Handled;
      case FaultKind::Truncated:
        // Let the route answer; the post-routing hook cuts its body.
        res.set_header(kSpoilHeader, "truncated");
        return httplib::Server::HandlerResponse::Unhandled;
      case FaultKind::Delay:
        // Blocks the thread that serves this request. The cap also covers rules passed straight to
        // Add, which checks no range.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(rule->delayMs, kMaxDelayMs)));
        return httplib::Server::HandlerResponse::Unhandled;
      case FaultKind::Drop:
        res.status = 200;
        // Promises a body and ends the connection before sending any of it.
        res.set_content_provider(
            1024, "application/json",
            [](size_t, size_t, httplib::DataSink&) { return false; });
        return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  http.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.get_header_value(kSpoilHeader) != "truncated") return;
    std::string body = res.body;
    std::string type = res.get_header_value("Content-Type");
    // The mark is internal and must not reach the client.
    res.headers.erase(kSpoilHeader);
    // A body of 101 bytes is cut to 50. With the length recounted below, the HTTP reply itself is
    // complete and only its content is broken.
    res.set_content(body.substr(0, body.size() / 2), type.empty() ? "application/json" : type);
    // The length header is already counted from the whole body by now: count it again.
    res.headers.erase("Content-Length");
    res.set_header("Content-Length", std::to_string(res.body.size()));
  });
}

}  // namespace mirel
