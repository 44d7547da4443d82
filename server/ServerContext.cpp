/*
 * Prepares the store at start-up, then tells route code who is calling and which addresses to hand
 * out. An id from EnsureMember goes to IssueToken, which stores the new token's hash; a later
 * request passes through AuthenticatedUser to UserOfToken, which hashes the token again and looks
 * it up.
 */
#include "server/ServerContext.h"

#include <chrono>

#include "server/Schema.h"
#include "server/TokenHash.h"

namespace mirel {
namespace {

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

ServerContext::ServerContext(ServerSettings settings) : settings_(std::move(settings)) {
  // The folders must exist before the store opens, since SQLite creates a missing file but not a
  // missing folder.
  std::filesystem::create_directories(settings_.dataDir);
  std::filesystem::create_directories(MediaDir());
  store_ = std::make_unique<Store>(settings_.dataDir / "mirel.db");
  CreateSchema(*store_);
  boundPort_ = settings_.port;
}

std::string ServerContext::PublicBase() const {
  std::string base = settings_.publicBase;
  if (base.empty()) {
    std::string host = settings_.listenAddress;
    if (host == "0.0.0.0" || host.empty()) host = "127.0.0.1";
    base = "http://" + host + ":" + std::to_string(boundPort_.load());
  }
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

std::string ServerContext::FileUrl(std::string_view relative) const {
  while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
  return PublicBase() + "/files/" + std::string(relative);
}

std::optional<UserId> ServerContext::AuthenticatedUser(const httplib::Request& req) {
  if (!req.has_header("Authorization")) return std::nullopt;
  std::string value = req.get_header_value("Authorization");
  constexpr std::string_view prefix = "Bearer ";
  if (value.size() <= prefix.size() || value.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  return UserOfToken(std::string_view(value).substr(prefix.size()));
}

std::optional<UserId> ServerContext::UserOfToken(std::string_view token) {
  if (token.empty() || token.size() > 256) return std::nullopt;
  // Valid while younger than 2,592,000 seconds; a token of exactly that age is refused.
  auto rows = store_->Query("SELECT member_id FROM tokens WHERE token_hash = ? AND created_at > ?",
                            {Sha256Hex(token), NowSeconds() - kTokenLifetimeSeconds});
  if (rows.empty()) return std::nullopt;
  return rows.front().Int(0);
}

std::string ServerContext::IssueToken(UserId user) {
  std::string token = NewAccessToken();
  store_->Exec("INSERT INTO tokens(token_hash, member_id, created_at) VALUES(?, ?, ?)",
               {Sha256Hex(token), user, NowSeconds()});
  return token;
}

UserId ServerContext::EnsureMember(std::string_view phone, std::string_view nickName) {
  UserId id = 0;
  // Lookup and insert share one write transaction; otherwise two first uses of a phone could both
  // find no row, and the second insert would break UNIQUE. A known member keeps the stored
  // nick_name.
  store_->Transaction([&] {
    auto rows = store_->Query("SELECT id FROM members WHERE phone = ?", {std::string(phone)});
    if (!rows.empty()) {
      id = rows.front().Int(0);
      return;
    }
    store_->Exec("INSERT INTO members(phone, username, nick_name, created_at) VALUES(?, ?, ?, ?)",
                 {std::string(phone), std::string(phone), std::string(nickName), NowSeconds()});
    id = store_->LastInsertId();
  });
  return id;
}

}  // namespace mirel
