#pragma once
// What every route group shares: the settings, the store and the user of a request.
//
//   void RegisterUserRoutes(ServerContext& ctx, httplib::Server& http) {
//     http.Post("/api/portal/v1/...", [&ctx](const httplib::Request& req, httplib::Response& res) {
//       auto user = ctx.AuthenticatedUser(req);
//       if (!user) return SendJson(res, envelope::PortalRefusal(RefusalCode::Unauthorized, "..."));
//       ...
//     });
//   }

#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/ReplyCache.h"
#include "server/ServerSettings.h"
#include "server/Store.h"

namespace mirel {

using UserId = int64_t;

class ServerContext {
 public:
  // Creates the data folder (mode 0700) when the store or the media live there, opens the store
  // the settings name (by default `<data>/mirel.db`, mode 0600) and creates its schema.
  explicit ServerContext(ServerSettings settings);

  const ServerSettings& Settings() const { return settings_; }
  Store& Data() { return *store_; }
  // Replies of the catalogue kept until the catalogue changes; route groups allow their paths.
  ReplyCache& Replies() { return *replies_; }

  // The server's own base address, without a trailing slash ("http://127.0.0.1:9991").
  std::string PublicBase() const;
  // The absolute address of a served file: the media base (by default PublicBase() + "/files/")
  // followed by `relative`.
  std::string FileUrl(std::string_view relative) const;
  // Folder of files served under /files/ (the settings' media place, or <data>/media).
  std::filesystem::path MediaDir() const;

  // The member of the request's "Authorization: Bearer <token>" header, when the token is known
  // and not expired.
  std::optional<UserId> AuthenticatedUser(const httplib::Request& req);
  std::optional<UserId> UserOfToken(std::string_view token);
  // Issues a new access token for the member; only its hash is stored.
  std::string IssueToken(UserId user);
  // The member with this phone number, created on first use (once, whichever process asks).
  UserId EnsureMember(std::string_view phone, std::string_view nickName);
  // Seconds an access token stays valid (the login's "expires_in").
  int64_t TokenLifetimeSeconds() const { return settings_.tokenLifetimeSeconds; }

  // Drops what has expired: tokens, SMS codes, guard entries. Only one of the processes sharing
  // the store runs it per interval; answers whether this call ran it.
  bool SweepIfDue(int64_t nowMs);
  // The sweep itself (tests).
  void Sweep(int64_t nowMs);

  // Set by App once the listening port is known (port 0 binds an ephemeral one).
  void SetBoundPort(uint16_t port) { boundPort_ = port; }
  uint16_t BoundPort() const { return boundPort_; }

 private:
  ServerSettings settings_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<ReplyCache> replies_;
  std::atomic<uint16_t> boundPort_{0};
};

}  // namespace mirel
