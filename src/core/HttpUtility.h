#pragma once
// The HTTP client of the portal (one instance, HttpUtility::Instance): four request forms to the
// content server, the stored access token attached, outcomes classified, the response text
// handed to a callback. It does not parse replies; each service does.
//
//   GetRequest(owner, url, cb)            GET; "Authorization: Bearer <token>" when the token exists
//   PostJson(owner, url, json, cb)        POST; "Content-Type: application/json", then the Bearer header
//   PostJson(owner, url, json, cb, auth)  POST; "Content-Type: application/json", "Authorization: <auth>"
//   PostForm(owner, url, fields, cb)      POST of URL-encoded fields; accept, connection, user-agent,
//                                         Content-Type, then the Bearer header
//
// Every form is sent for an owner and returns its ReplyHandle (core/ReplyHandle.h): the callback
// runs only while the owner lives and has not been disabled since; Cancel() stops the transfer.
// A request without an owner is not sent.
//
// The token is read from the preference store for every request, under GameManager's UserKey
// for the mode in force. Callbacks run on the main thread inside the transport's Pump(), in the
// order the requests completed. A failure (no connection, or a status of 400 or more) is logged;
// GET and the form post then call nothing, the JSON forms call back with no text.
//
// Reply sizes: every reply is read up to a limit suited to its kind (ReplyLimits): a catalogue
// page, the user's records, a member reply, a weather answer. A larger one is refused as a
// failure, with a log line naming the kind and the limit, before it can fill memory.
//
// Logging: the address is logged for every request (secret query values masked); bodies are
// logged only with their secret members masked, and request headers never: the Bearer token and
// the login's Basic credential do not reach the log.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ReplyHandle.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"
#include "platform/time/TaskOwner.h"

namespace mirel {

class HttpTransport;
class PreferenceStore;

// The kinds of reply the portal reads, by the path asked for.
enum class ReplyKind {
  Catalogue,  // catalogue pages and details ("/api/open/portal/v1/...", everything else)
  Records,    // the user's records: history, favourites, requested songs ("/api/portal/v1/...")
  Member,     // login, SMS code and user record ("/auth/...", "/web-member/...")
  Weather,    // the weather provider's answers (GetPublic)
};

// The largest reply body read of each kind, in bytes.
struct ReplyLimits {
  size_t catalogue = size_t{8} << 20;
  size_t records = size_t{2} << 20;
  size_t member = size_t{64} << 10;
  size_t weather = size_t{64} << 10;
  size_t For(ReplyKind kind) const;
};

class HttpUtility {
 public:
  using TextCallback = std::function<void(const std::string&)>;
  // Receives the response text, or nothing when the request failed.
  using JsonCallback = std::function<void(const std::optional<std::string>&)>;

  static inline HttpUtility* Instance = nullptr;

  // Both must outlive the client.
  HttpUtility(HttpTransport& transport, PreferenceStore& prefs);
  ~HttpUtility();
  HttpUtility(const HttpUtility&) = delete;
  HttpUtility& operator=(const HttpUtility&) = delete;

  // `failed` (when given) runs instead of `callBack` when the request failed, under the same rule.
  ReplyHandle GetRequest(const TaskOwnerPtr& owner, const std::string& url, TextCallback callBack,
                         std::function<void()> failed = {});
  // GET to a service that is not the content server (the weather provider): the same as
  // GetRequest but without the user's token, which belongs to the content server alone.
  ReplyHandle GetPublic(const TaskOwnerPtr& owner, const std::string& url, TextCallback callBack,
                        std::function<void()> failed = {});
  // `jsonString` absent: the request carries no body (the Content-Type header is still sent).
  ReplyHandle PostJson(const TaskOwnerPtr& owner, const std::string& url,
                       const std::optional<std::string>& jsonString, JsonCallback callback = {});
  // With an explicit "Authorization" value, sent verbatim instead of the token.
  ReplyHandle PostJson(const TaskOwnerPtr& owner, const std::string& url, const std::string& jsonString,
                       JsonCallback callback, const std::string& Header);
  ReplyHandle PostForm(const TaskOwnerPtr& owner, const std::string& url, std::vector<HttpFormField> form,
                       TextCallback callback = {});

  // The limits replies are read to (settings; the defaults suit the reference server's largest
  // pages many times over).
  ReplyLimits limits;
  // The kind of reply an address of the content server gives, by its path.
  static ReplyKind KindOf(const std::string& url);
  static const char* KindName(ReplyKind kind);

  // The words that mark a member, field or query value as secret in what is logged.
  static const std::vector<std::string>& SecretWords();
  // The address as logged: a user and password in it and query values of secret names masked.
  static std::string LoggableUrl(const std::string& address);

 private:
  // Appends "Authorization: Bearer <token>" when the token key exists.
  void AddToken(HttpRequest& request) const;
  // Sends `request` for the ticket: the callback runs under the owner rule; Cancel() stops it.
  // Sends `request` for the ticket, its reply read up to the limit of `kind`.
  ReplyHandle Send(const ReplyTicket& ticket, HttpRequest request, ReplyKind kind,
                   std::function<void(HttpResponse)> done);

  HttpTransport& transport_;
  PreferenceStore& prefs_;
  // Lets a handle that outlives the client cancel safely (it then does nothing).
  std::shared_ptr<HttpTransport*> alive_;
};

}  // namespace mirel
