/*
 * Answers repeated catalogue requests from stored reply bytes. Find parses the raw request, builds
 * a key and looks it up; on a miss it fills the ticket that Keep later needs to store the reply
 * the routes wrote. The version is read in Find, before routing, and again in Keep, so a reply
 * that spans a catalogue change is not stored. Entries are spread over shards, each with its own
 * lock, byte count, eviction order and version. The allowed paths and the bypass are read without
 * a lock, so they must be set before requests are served.
 */
#include "server/ReplyCache.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/crypto/Digest.h"
#include "server/Envelope.h"

namespace mirel {
namespace {

// The result is a view into `text`, not a copy, so it lives only as long as the caller's buffer.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters of `b` as `a` has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values, which a plain char above 127 may be,
           // hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool PlainId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  return std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

// Whether an If-None-Match value names `etag` ("*", or one of a list, weak or strong).
bool Names(std::string_view list, std::string_view etag) {
  while (!list.empty()) {
    size_t comma = list.find(',');
    // Without a comma `comma` is npos and substr takes the whole rest. For `W/"a", "b"` the passes
    // compare `"a"`, then `"b"`.
    std::string_view one = Trim(list.substr(0, comma));
    if (one == "*") return true;
    if (one.substr(0, 2) == "W/") one.remove_prefix(2);
    if (one == etag) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

// The value of header `name` in a reply's head (the lines after the status line), or nothing.
std::optional<std::string_view> HeaderOf(std::string_view head, std::string_view name) {
  // The first line break ends the status line. `head` comes without its closing blank line, so the
  // last header has no line break: `end` is then npos, which also ends the loop.
  size_t pos = head.find("\r\n");
  while (pos != std::string_view::npos && pos + 2 < head.size()) {
    size_t start = pos + 2;
    size_t end = head.find("\r\n", start);
    std::string_view line = head.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    size_t colon = line.find(':');
    if (colon != std::string_view::npos && EqualsNoCase(line.substr(0, colon), name)) return Trim(line.substr(colon + 1));
    pos = end;
  }
  return std::nullopt;
}

}  // namespace

// The default 64 MiB gives each of the 16 shards 4 MiB. A budget under 32 MiB is raised to 2 MiB a
// shard, so the total can exceed `budgetBytes`.
ReplyCache::ReplyCache(VersionSource version, size_t budgetBytes)
    : version_(std::move(version)), shardBudget_(std::max<size_t>(budgetBytes / kShards, kMaxReplyBytes)) {}

void ReplyCache::Allow(const std::string& path) { paths_.insert(path); }
void ReplyCache::AllowPrefix(const std::string& prefix) { prefixes_.insert(prefix); }
void ReplyCache::SetBypass(std::function<bool()> bypass) { bypass_ = std::move(bypass); }

namespace {
// One flag per thread, so the routing and TakeUserRead must run on the same thread. A true left
// over from an earlier request only makes the next Keep stricter.
thread_local bool userRead = false;
}  // namespace

void ReplyCache::NoteUserRead() { userRead = true; }

bool ReplyCache::TakeUserRead() {
  const bool was = userRead;
  userRead = false;
  return was;
}

// Tries the exact path, then splits after the last slash: "/a/b/12" becomes prefix "/a/b/" and id
// "12". A prefix allowed without its final "/" therefore never matches.
bool ReplyCache::Allowed(std::string_view target) const {
  if (paths_.count(std::string(target))) return true;
  size_t slash = target.rfind('/');
  if (slash == std::string_view::npos || !PlainId(target.substr(slash + 1))) return false;
  return prefixes_.count(std::string(target.substr(0, slash + 1))) > 0;
}

ReplyCache::Shard& ReplyCache::ShardOf(const std::string& key) {
  return shards_[std::hash<std::string>{}(key) % kShards];
}

std::shared_ptr<const ReplyCache::Kept> ReplyCache::Find(std::string_view request, Ticket& ticket) {
  // A reused ticket is cleared first, so every early return below leaves `keep` false.
  ticket = Ticket{};
  size_t headEnd = request.find("\r\n\r\n");
  size_t lineEnd = request.find("\r\n");
  if (headEnd == std::string_view::npos) return nullptr;
  std::string_view line = request.substr(0, lineEnd);
  // First and last space, so a target with a space inside stays whole here and is turned away by
  // the character check below.
  size_t sp1 = line.find(' ');
  size_t sp2 = line.rfind(' ');
  if (sp1 == std::string_view::npos || sp2 <= sp1) return nullptr;
  std::string_view method = line.substr(0, sp1);
  std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  if ((method != "GET" && method != "POST") || line.substr(sp2 + 1) != "HTTP/1.1") return nullptr;
  if (target.empty() || target.front() != '/' || target.find_first_of("?%# ") != std::string_view::npos) return nullptr;
  if (!Allowed(target)) return nullptr;

  std::string key;
  key.reserve(request.size() + 16);
  key.append(method).append(" ").append(target).append("\n");
  std::string_view ifNoneMatch;
  bool conditional = false;
  size_t pos = lineEnd + 2;
  // The last header's line break starts at `headEnd`, so the find inside always succeeds and `pos`
  // stops at `headEnd + 2`. With no headers the loop does not run.
  while (pos < headEnd + 2) {
    size_t end = request.find("\r\n", pos);
    std::string_view header = request.substr(pos, end - pos);
    pos = end + 2;
    size_t colon = header.find(':');
    if (colon == std::string_view::npos) return nullptr;
    std::string_view name = header.substr(0, colon);
    std::string_view value = Trim(header.substr(colon + 1));
    if (EqualsNoCase(name, "host") || EqualsNoCase(name, "user-agent") || EqualsNoCase(name, "accept") ||
        EqualsNoCase(name, "content-length"))
      continue;
    if (EqualsNoCase(name, "connection")) {
      if (!EqualsNoCase(value, "keep-alive")) return nullptr;
      continue;
    }
    if (EqualsNoCase(name, "if-none-match")) {
      ifNoneMatch = value;
      conditional = true;
      continue;
    }
    if (EqualsNoCase(name, "authorization")) {
      // The token stays out of the key, so requests with different tokens share an entry unless
      // its routing read the user.
      ticket.authorized = true;  // a routing that reads the user is not answered from here
      continue;
    }
    // Names are lowercased but values and header order are kept as sent, so the same headers in
    // another order make a separate entry.
    for (char c : name) key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    key.append(":").append(value).append("\n");
  }
  key.append("\n").append(request.substr(headEnd + 4));

  if (bypass_ && bypass_()) return nullptr;
  const uint64_t version = version_ ? version_() : kUnknownVersion;
  if (version == kUnknownVersion) return nullptr;

  Shard& shard = ShardOf(key);
  {
    std::shared_lock lock(shard.mutex);
    auto it = shard.entries.find(key);
    // An entry of another version stays in the map but is not answered; a later Keep clears or
    // replaces it.
    if (it != shard.entries.end() && it->second->version == version && !(ticket.authorized && it->second->readsUser)) {
      ticket.notModified = conditional && Names(ifNoneMatch, it->second->etag);
      // The shared pointer keeps the reply alive for the caller even if it is evicted once the
      // lock is released.
      return it->second;
    }
  }
  ticket.key = std::move(key);
  ticket.version = version;
  ticket.keep = true;
  return nullptr;
}

std::string ReplyCache::Keep(const Ticket& ticket, std::string reply, bool userRead) {
  if (!ticket.keep || reply.size() > kMaxReplyBytes || (userRead && ticket.authorized)) return reply;
  if (reply.rfind("HTTP/1.1 200 ", 0) != 0) return reply;
  size_t headEnd = reply.find("\r\n\r\n");
  if (headEnd == std::string::npos) return reply;
  std::string_view head(reply.data(), headEnd);
  std::string_view body(reply.data() + headEnd + 4, reply.size() - headEnd - 4);
  // Only a whole reply that keeps its connection open is kept.
  auto length = HeaderOf(head, "content-length");
  // A reply without Content-Length, such as a chunked one, is not kept, since its end could not be
  // checked.
  if (!length || *length != std::to_string(body.size())) return reply;
  if (auto connection = HeaderOf(head, "connection"); connection && EqualsNoCase(*connection, "close")) return reply;
  if (HeaderOf(head, "etag")) return reply;
  // Refusals are routed every time: each is logged with its reason, and they cost little.
  if (IsRefusalText(body)) return reply;

  auto kept = std::make_shared<Kept>();
  // The tag depends on the body alone, so an unchanged body gets the same tag after a catalogue
  // change, and a client's old tag still earns a 304.
  kept->etag = "\"" + Sha256Hex(body).substr(0, 32) + "\"";
  kept->version = ticket.version;
  kept->readsUser = userRead;
  kept->reply.reserve(reply.size() + 48);
  // `head` lacks its final line break, so the ETag line brings its own. The addition is 42 bytes,
  // within the 48 reserved.
  kept->reply.append(head).append("\r\nETag: ").append(kept->etag).append("\r\n\r\n").append(body);
  kept->notModified = "HTTP/1.1 304 Not Modified\r\nETag: " + kept->etag + "\r\n";
  if (auto keepAlive = HeaderOf(head, "keep-alive")) kept->notModified.append("Keep-Alive: ").append(*keepAlive).append("\r\n");
  kept->notModified.append("\r\n");
  // Copied before `kept` is moved into the map; from here on the reply goes out with its ETag even
  // when it is not stored.
  std::string out = kept->reply;

  // A reply built while the catalogue changed is sent, not kept.
  const uint64_t now = version_ ? version_() : kUnknownVersion;
  if (now != ticket.version) return out;
  Shard& shard = ShardOf(ticket.key);
  std::unique_lock lock(shard.mutex);
  if (shard.version != ticket.version) {
    // Everything kept before is of an older catalogue (or a newer one: this one is late).
    if (shard.version != kUnknownVersion && shard.version > ticket.version) return out;
    shard.entries.clear();
    shard.order.clear();
    shard.bytes = 0;
    shard.version = ticket.version;
  }
  const size_t size = ticket.key.size() + kept->reply.size() + kept->notModified.size();
  if (auto it = shard.entries.find(ticket.key); it != shard.entries.end()) {
    // A replaced entry gives back its old size and keeps its place in `order`, so each key is
    // queued once.
    shard.bytes -= ticket.key.size() + it->second->reply.size() + it->second->notModified.size();
    it->second = std::move(kept);
  } else {
    shard.entries.emplace(ticket.key, std::move(kept));
    shard.order.push_back(ticket.key);
  }
  shard.bytes += size;
  // Eviction follows the order of keeping, not of use. The entry just added can go too if it alone
  // exceeds the budget.
  while (shard.bytes > shardBudget_ && !shard.order.empty()) {
    auto it = shard.entries.find(shard.order.front());
    if (it != shard.entries.end()) {
      shard.bytes -= it->first.size() + it->second->reply.size() + it->second->notModified.size();
      shard.entries.erase(it);
    }
    shard.order.pop_front();
  }
  return out;
}

size_t ReplyCache::Entries() const {
  size_t n = 0;
  for (const Shard& shard : shards_) {
    // Shards are locked one after another, so the sum is not a snapshot of one moment.
    std::shared_lock lock(shard.mutex);
    n += shard.entries.size();
  }
  return n;
}

}  // namespace mirel
