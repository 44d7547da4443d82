#include "server/ServerContext.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "platform/log/Log.h"
#include "server/Schema.h"
#include "server/TokenHash.h"

namespace mirel {
namespace {

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

constexpr int64_t kHourMs = 3600LL * 1000;

// Creates `dir` (and its parents) for the server's own data: mode 0700, since the store holds
// phone numbers and token hashes. A folder of ours that is wider is narrowed. Throws naming the
// folder and the cause.
void MakePrivateFolder(const std::filesystem::path& dir, const char* what) {
  std::error_code ec;
  const bool existed = std::filesystem::is_directory(dir, ec);
  if (!existed) {
    std::filesystem::create_directories(dir, ec);
    if (ec) throw std::runtime_error(std::string("cannot create the ") + what + " " + dir.string() + ": " + ec.message());
  }
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) ::chmod(dir.c_str(), 0700);
  if (::access(dir.c_str(), W_OK) != 0 && errno != ENOENT)
    throw std::runtime_error(std::string("the ") + what + " " + dir.string() + " is read-only (" + std::strerror(errno) +
                             ")");
}

}  // namespace

ServerContext::ServerContext(ServerSettings settings) : settings_(std::move(settings)) {
  const bool storeInData = !IsPostgresAddress(settings_.database) && settings_.database.empty();
  if (storeInData || settings_.mediaDir.empty()) MakePrivateFolder(settings_.dataDir, "data folder");
  std::error_code ec;
  if (!std::filesystem::is_directory(MediaDir(), ec)) {
    std::filesystem::create_directories(MediaDir(), ec);
    if (ec) throw std::runtime_error("cannot create the media folder " + MediaDir().string() + ": " + ec.message());
  }
  store_ = OpenStore(settings_.database, settings_.dataDir / "mirel.db");
  CreateSchema(*store_);
  replies_ = std::make_unique<ReplyCache>([store = store_.get()] { return store->CatalogueVersion(); });
  store_->CatalogueVersion();  // a store that listens for changes starts listening now
  boundPort_ = settings_.port;
}

std::filesystem::path ServerContext::MediaDir() const {
  return settings_.mediaDir.empty() ? settings_.dataDir / "media" : settings_.mediaDir;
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
  std::string base = settings_.mediaBase;
  if (base.empty()) return PublicBase() + "/files/" + std::string(relative);
  if (base.back() != '/') base += '/';
  return base + std::string(relative);
}

std::optional<UserId> ServerContext::AuthenticatedUser(const httplib::Request& req) {
  ReplyCache::NoteUserRead();  // this reply depends on the user: a kept one must not
  // The header's whole value: the library's get_header_value hands out a C string, which would
  // end a value at a NUL and let "Bearer <token>\0…" pass as the token.
  auto header = req.headers.find("Authorization");
  if (header == req.headers.end()) return std::nullopt;
  const std::string& value = header->second;
  constexpr std::string_view prefix = "Bearer ";
  if (value.size() <= prefix.size() || value.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  // A token is printable text: a header carrying control characters (a NUL, CR, LF) is refused
  // rather than cut or matched.
  for (unsigned char c : value)
    if (c < 0x20 || c == 0x7f) return std::nullopt;
  return UserOfToken(std::string_view(value).substr(prefix.size()));
}

std::optional<UserId> ServerContext::UserOfToken(std::string_view token) {
  if (token.empty() || token.size() > 256) return std::nullopt;
  auto rows = store_->Query("SELECT member_id FROM tokens WHERE token_hash = ? AND created_at > ?",
                            {Sha256Hex(token), NowSeconds() - settings_.tokenLifetimeSeconds});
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
  // One member per number is the table's constraint: two first logins at once, on one process or
  // two, insert one row and both read it.
  store_->Exec(
      "INSERT INTO members(phone, username, nick_name, created_at) VALUES(?, ?, ?, ?) ON CONFLICT(phone) DO NOTHING",
      {std::string(phone), std::string(phone), std::string(nickName), NowSeconds()});
  auto rows = store_->Query("SELECT id FROM members WHERE phone = ?", {std::string(phone)});
  if (rows.empty()) throw StoreError("member of a number vanished right after its creation");
  return rows.front().Int(0);
}

bool ServerContext::SweepIfDue(int64_t nowMs) {
  // The claim is one conditional update: of the processes that try in the same interval, one
  // moves the mark and sweeps; the others change no row.
  store_->Exec("INSERT INTO server_state(name, value, until_ms) VALUES('sweep', '', 0) ON CONFLICT(name) DO NOTHING");
  const int claimed = store_->Exec("UPDATE server_state SET until_ms = ? WHERE name = 'sweep' AND until_ms <= ?",
                                   {nowMs + settings_.sweepIntervalSeconds * 1000, nowMs});
  if (claimed == 0) return false;
  Sweep(nowMs);
  return true;
}

void ServerContext::Sweep(int64_t nowMs) {
  const int tokens = store_->Exec("DELETE FROM tokens WHERE created_at <= ?",
                                  {nowMs / 1000 - settings_.tokenLifetimeSeconds});
  store_->Exec("DELETE FROM guard_events WHERE at_ms <= ?", {nowMs - kHourMs});
  store_->Exec("DELETE FROM login_signatures WHERE forget_after_ms < ?", {nowMs});
  // A code past its expiry is of no use; its number's hourly count lives in guard_events.
  store_->Exec("DELETE FROM sms_codes WHERE expires_ms <= ?", {nowMs});
  if (tokens > 0) Log::Info("sweep: dropped {} expired tokens", tokens);
}

}  // namespace mirel
