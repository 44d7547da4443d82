#include "core/HttpUtility.h"

#include "core/GameManager.h"
#include "platform/http/HttpTransport.h"
#include "platform/http/Url.h"
#include "platform/log/Log.h"
#include "platform/log/SecretMask.h"
#include "platform/prefs/PreferenceStore.h"

namespace mirel {
namespace {

std::string Masked(const std::string& body) {
  if (body.empty()) return body;
  return MaskSecrets(body, HttpUtility::SecretWords());
}

void LogFailure(const std::string& url, const HttpResponse& response, bool withBody,
                std::optional<ReplyKind> kind = std::nullopt) {
  const std::string where = HttpUtility::LoggableUrl(url);
  if (response.error.rfind("response body larger than", 0) == 0) {
    // Refused for its size: what arrived of it is not worth a line.
    Log::Error("HttpUtility: {} refused: the {} reply is {}", where,
               HttpUtility::KindName(kind.value_or(HttpUtility::KindOf(url))), response.error);
    return;
  }
  if (withBody && !response.body.empty()) {
    // One line per entry (the log escapes a line break): the error, then what the server said.
    Log::Error("HttpUtility: {} failed: {}; the answer: {}", where, response.FailureText(), Masked(response.body));
  } else {
    Log::Error("HttpUtility: {} failed: {}", where, response.FailureText());
  }
}

}  // namespace

HttpUtility::HttpUtility(HttpTransport& transport, PreferenceStore& prefs)
    : transport_(transport), prefs_(prefs), alive_(std::make_shared<HttpTransport*>(&transport)) {
  if (Instance) Log::Error("HttpUtility: a second instance replaces the first");
  Instance = this;
}

HttpUtility::~HttpUtility() {
  if (Instance == this) Instance = nullptr;
}

size_t ReplyLimits::For(ReplyKind kind) const {
  switch (kind) {
    case ReplyKind::Catalogue: return catalogue;
    case ReplyKind::Records: return records;
    case ReplyKind::Member: return member;
    case ReplyKind::Weather: return weather;
  }
  return catalogue;
}

ReplyKind HttpUtility::KindOf(const std::string& url) {
  UrlParse parsed = ParseHttpUrl(url);
  const std::string path = parsed ? parsed.url->path : url;
  if (path.rfind("/api/portal/v1/", 0) == 0) return ReplyKind::Records;
  if (path.rfind("/auth/", 0) == 0 || path.rfind("/web-member/", 0) == 0) return ReplyKind::Member;
  return ReplyKind::Catalogue;
}

const char* HttpUtility::KindName(ReplyKind kind) {
  switch (kind) {
    case ReplyKind::Catalogue: return "catalogue";
    case ReplyKind::Records: return "records";
    case ReplyKind::Member: return "member";
    case ReplyKind::Weather: return "weather";
  }
  return "catalogue";
}

const std::vector<std::string>& HttpUtility::SecretWords() {
  static const std::vector<std::string> words = {"token", "password", "secret", "key",
                                                 "authorization", "credential"};
  return words;
}

std::string HttpUtility::LoggableUrl(const std::string& address) {
  std::string url = address;
  // A user and password in the address ("http://user:pass@host/") are a credential.
  const size_t scheme = url.find("://");
  if (scheme != std::string::npos) {
    const size_t hostStart = scheme + 3;
    const size_t hostEnd = url.find_first_of("/?#", hostStart);
    const size_t at = url.rfind('@', hostEnd == std::string::npos ? std::string::npos : hostEnd);
    if (at != std::string::npos && at >= hostStart) url.replace(hostStart, at - hostStart, "***");
  }
  const size_t query = url.find('?');
  if (query == std::string::npos || query + 1 == url.size()) return url;
  const size_t fragment = url.find('#', query);
  const std::string params = url.substr(query + 1, fragment == std::string::npos
                                                       ? std::string::npos
                                                       : fragment - query - 1);
  const std::string rest = fragment == std::string::npos ? "" : url.substr(fragment);
  return url.substr(0, query + 1) + MaskSecrets(params, SecretWords()) + rest;
}

void HttpUtility::AddToken(HttpRequest& request) const {
  const std::string& key = GameManager::CurrentUserKey();
  if (!prefs_.HasKey(key)) return;
  request.AddHeader("Authorization", "Bearer " + prefs_.GetString(key));
}

ReplyHandle HttpUtility::Send(const ReplyTicket& ticket, HttpRequest request, ReplyKind kind,
                              std::function<void(HttpResponse)> done) {
  if (ticket.Refused()) return {};
  request.WithMaxBodyBytes(limits.For(kind));
  const HttpRequestHandle sent = transport_.Send(std::move(request), ticket.Deliver<HttpResponse>(std::move(done)));
  ticket.OnCancel([alive = std::weak_ptr<HttpTransport*>(alive_), sent] {
    if (auto transport = alive.lock()) (*transport)->Cancel(sent);
  });
  return ticket.Handle();
}

ReplyHandle HttpUtility::GetRequest(const TaskOwnerPtr& owner, const std::string& url, TextCallback callBack,
                                    std::function<void()> failed) {
  ReplyTicket ticket(owner);
  if (ticket.Refused()) return {};
  Log::Debug("HttpUtility GET {}", LoggableUrl(url));
  HttpRequest request = HttpRequest::Get(url);
  AddToken(request);
  return Send(ticket, std::move(request), KindOf(url),
              [url, callBack = std::move(callBack), failed = std::move(failed)](HttpResponse response) {
    if (!response.ok()) {
      LogFailure(url, response, true);
      if (failed) failed();
      return;
    }
    if (callBack) callBack(response.body);
  });
}

ReplyHandle HttpUtility::GetPublic(const TaskOwnerPtr& owner, const std::string& url, TextCallback callBack,
                                   std::function<void()> failed) {
  ReplyTicket ticket(owner);
  if (ticket.Refused()) return {};
  Log::Debug("HttpUtility GET {}", LoggableUrl(url));
  return Send(ticket, HttpRequest::Get(url), ReplyKind::Weather,
              [url, callBack = std::move(callBack), failed = std::move(failed)](HttpResponse response) {
    if (!response.ok()) {
      LogFailure(url, response, false, ReplyKind::Weather);
      if (failed) failed();
      return;
    }
    if (callBack) callBack(response.body);
  });
}

ReplyHandle HttpUtility::PostJson(const TaskOwnerPtr& owner, const std::string& url,
                                  const std::optional<std::string>& jsonString, JsonCallback callback) {
  ReplyTicket ticket(owner);
  if (ticket.Refused()) return {};
  Log::Debug("HttpUtility POST {}", LoggableUrl(url));
  HttpRequest request = HttpRequest::Post(url);
  request.AddHeader("Content-Type", "application/json");
  AddToken(request);
  if (jsonString) request.WithBody(*jsonString);
  return Send(ticket, std::move(request), KindOf(url), [url, callback = std::move(callback)](HttpResponse response) {
    if (!response.ok()) {
      LogFailure(url, response, true);
      if (callback) callback(std::nullopt);
      return;
    }
    if (callback) callback(response.body);
  });
}

ReplyHandle HttpUtility::PostJson(const TaskOwnerPtr& owner, const std::string& url, const std::string& jsonString,
                                  JsonCallback callback, const std::string& Header) {
  ReplyTicket ticket(owner);
  if (ticket.Refused()) return {};
  Log::Debug("HttpUtility POST {}", LoggableUrl(url));
  HttpRequest request = HttpRequest::Post(url);
  request.AddHeader("Content-Type", "application/json").AddHeader("Authorization", Header);
  request.WithBody(jsonString);
  return Send(ticket, std::move(request), KindOf(url), [url, callback = std::move(callback)](HttpResponse response) {
    if (!response.ok()) {
      LogFailure(url, response, true);
      if (callback) callback(std::nullopt);
      return;
    }
    if (callback) callback(response.body);
  });
}

ReplyHandle HttpUtility::PostForm(const TaskOwnerPtr& owner, const std::string& url, std::vector<HttpFormField> form,
                                  TextCallback callback) {
  ReplyTicket ticket(owner);
  if (ticket.Refused()) return {};
  Log::Debug("HttpUtility POST form {}", LoggableUrl(url));
  HttpRequest request = HttpRequest::Post(url);
  request.AddHeader("accept", "*/*")
      .AddHeader("connection", "Keep-Alive")
      .AddHeader("user-agent", "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1;SV1)")
      .AddHeader("Content-Type", "application/x-www-form-urlencoded");
  AddToken(request);
  request.WithForm(std::move(form));
  return Send(ticket, std::move(request), KindOf(url), [url, callback = std::move(callback)](HttpResponse response) {
    if (!response.ok()) return LogFailure(url, response, false);
    if (callback) callback(response.body);
    Log::Debug("HttpUtility: {} answered: {}", LoggableUrl(url), Masked(response.body));
  });
}

}  // namespace mirel
