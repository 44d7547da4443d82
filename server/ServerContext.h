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

#include "server/ServerSettings.h"
#include "server/Store.h"

namespace mirel {

using UserId = int64_t;

class ServerContext {
 public:
  // Creates the data folder and opens (or creates) the store `<data>/mirel.db` with its schema.
  explicit ServerContext(ServerSettings settings);

  const ServerSettings& Settings() const { return settings_; }
  Store& Data() { return *store_; }

  // The server's own base address, without a trailing slash ("http://127.0.0.1:9991").
  std::string PublicBase() const;
  // The absolute address of a served file: PublicBase() + "/files/" + relative.
  std::string FileUrl(std::string_view relative) const;
  // Folder of files served under /files/ (generated media, lyric and chapter texts).
  std::filesystem::path MediaDir() const { return settings_.dataDir / "media"; }

  // The member of the request's "Authorization: Bearer <token>" header, when the token is known
  // and not expired.
  std::optional<UserId> AuthenticatedUser(const httplib::Request& req);
  std::optional<UserId> UserOfToken(std::string_view token);
  // Issues a new access token for the member; only its hash is stored.
  std::string IssueToken(UserId user);
  // The member with this phone number, created on first use.
  UserId EnsureMember(std::string_view phone, std::string_view nickName);

  // Set by App once the listening port is known (port 0 binds an ephemeral one).
  void SetBoundPort(uint16_t port) { boundPort_ = port; }
  uint16_t BoundPort() const { return boundPort_; }

  static constexpr int64_t kTokenLifetimeSeconds = 30LL * 24 * 3600;

 private:
  ServerSettings settings_;
  std::unique_ptr<Store> store_;
  std::atomic<uint16_t> boundPort_{0};
};

}  // namespace mirel
