#pragma once
// Replies of the catalogue kept as the bytes that went out, so that a repeated request is
// answered from them without routing, querying or encoding anything.
//
// Only paths allowed here are kept: open catalogue paths, whose reply depends on the request and
// the catalogue alone, save for the user of the request on some (a favourite flag, a like). A
// routing that asked for the request's user (ServerContext::AuthenticatedUser notes it, see
// NoteUserRead) is kept only when the request had no Authorization header, and answers only
// requests without one; user data is never in a kept reply. A kept reply carries an ETag; a
// request whose If-None-Match names it is answered "304 Not Modified" (the catalogue's POST
// paths are queries: they change nothing, so they are answered as a GET would be).
//
// Validity: every reply is kept with the store's catalogue version of the moment its routing
// began, and is answered only while the version is still the same (see Store::CatalogueVersion:
// any change of a catalogue table, by this process or another on the store, changes it).
//
// A request is keyed by its method, target, body and every header that may change the reply;
// headers that cannot (Host, User-Agent, Accept, Content-Length, Connection: keep-alive,
// If-None-Match) are left out. A request for another connection handling (HTTP/1.0,
// Connection: close) or with a query string or an escaped path is never answered from here.
//
//   ReplyCache cache([&store] { return store.CatalogueVersion(); });
//   cache.Allow("/api/open/portal/v1/homeRecommend/getHomeRecommendVoPaged");
//   ReplyCache::Ticket ticket;
//   if (auto kept = cache.Find(request, ticket)) send(kept->Bytes());
//   else if (ticket.keep) send(cache.Keep(ticket, bytesTheRoutesWrote, ReplyCache::TakeUserRead()));

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace mirel {

class ReplyCache {
 public:
  using VersionSource = std::function<uint64_t()>;
  static constexpr uint64_t kUnknownVersion = UINT64_MAX;
  // The largest reply kept; larger ones are sent as they come.
  static constexpr size_t kMaxReplyBytes = 2 * 1024 * 1024;

  explicit ReplyCache(VersionSource version, size_t budgetBytes = 64 * 1024 * 1024);

  // Keeps replies of `path` exactly, or of `prefix` followed by a plain id (letters, digits,
  // "_" and "-", at most 64).
  void Allow(const std::string& path);
  void AllowPrefix(const std::string& prefix);
  // While it answers true nothing is answered from or kept in the cache (test faults).
  void SetBypass(std::function<bool()> bypass);

  struct Kept {
    std::string reply;        // the whole 200 reply, with its ETag
    std::string notModified;  // the 304 reply for a request that names the ETag
    std::string etag;
    uint64_t version = 0;
    bool readsUser = false;  // its routing asked for the user (of a request without one)
  };
  struct Ticket {
    std::string key;
    uint64_t version = kUnknownVersion;
    bool keep = false;         // the routes' reply may be kept (Keep)
    bool notModified = false;  // the kept reply found is to be answered with 304
    bool authorized = false;   // the request carries an Authorization header
  };

  // For one whole request (head and body as received): the kept reply when there is a valid
  // one; `ticket.notModified` then says which of its forms to send. Otherwise null, and
  // `ticket.keep` says whether the reply the routes give may be kept.
  std::shared_ptr<const Kept> Find(std::string_view request, Ticket& ticket);
  // The reply the routes wrote for a request Find gave a keeping ticket: a 200 reply that is
  // not a refusal is kept and comes back with its ETag header; anything else comes back unchanged. `userRead`: the
  // routing asked for the request's user.
  std::string Keep(const Ticket& ticket, std::string reply, bool userRead);

  // Called when a routing asks for the request's user; TakeUserRead answers whether the
  // calling thread's routing did since the last call, and forgets it.
  static void NoteUserRead();
  static bool TakeUserRead();

  size_t Entries() const;

  // The form of `kept` to send for the ticket's request.
  static const std::string& Bytes(const Kept& kept, const Ticket& ticket) {
    return ticket.notModified ? kept.notModified : kept.reply;
  }

 private:
  struct Shard {
    mutable std::shared_mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const Kept>> entries;
    std::deque<std::string> order;  // keys in the order they were kept; the oldest go first
    size_t bytes = 0;
    uint64_t version = kUnknownVersion;
  };
  static constexpr size_t kShards = 16;
  Shard& ShardOf(const std::string& key);
  bool Allowed(std::string_view target) const;

  VersionSource version_;
  size_t shardBudget_;
  std::function<bool()> bypass_;
  std::unordered_set<std::string> paths_;
  std::unordered_set<std::string> prefixes_;
  Shard shards_[kShards];
};

}  // namespace mirel
