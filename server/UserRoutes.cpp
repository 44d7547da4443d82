// User paths (under /api/portal/v1/): watch records, favourites and the avatar, all acting on the
// member of the bearer token. The karaoke desk, likes and history live in KtvUserRoutes.cpp.

#include <chrono>

#include "server/KtvRecords.h"
#include "server/RouteHelpers.h"
#include "server/Routes.h"

namespace mirel {
namespace {

// Keeps each member's watch records and favourites, and answers with the shared avatar package.
// Handlers receive the member id as an argument, and every statement on the two record tables is
// bound to it. Request bodies pass through KindMember and IdMember, and the two saving paths then
// ask ItemExists before they write. The lists join the records to the catalogue tables by kind, so
// names and pictures are looked up when the list is read and not stored with the record.
// RegisterUserRoutes ties the groups together and ends by registering the karaoke routes.
constexpr size_t kMaxIdLength = 64;

// Whole seconds since the Unix epoch. Two writes can share a second, which is why the lists below
// sort by id after the time.
int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// A kind member ("1", 1, …) restricted to the kinds that have records: 1 film, 2 fiction,
// 3 karaoke, and for favourites also 4 app.
std::optional<int64_t> KindMember(const Json& body, const char* name, int64_t maxKind) {
  // A missing member, a wrong type and a kind out of range all give nullopt, so callers send one
  // refusal for the three cases.
  if (!body.contains(name)) return std::nullopt;
  const Json& v = body[name];
  int64_t kind = 0;
  // A one-character string becomes a number by subtracting '0': "3" gives 3, while "a" gives 49
  // and falls to the range check below. A longer string such as "03" is refused at once.
  if (v.is_number_integer()) kind = v.get<int64_t>();
  else if (v.is_string() && v.get_ref<const std::string&>().size() == 1) kind = v.get<std::string>()[0] - '0';
  else return std::nullopt;
  if (kind < 1 || kind > maxKind) return std::nullopt;
  return kind;
}

// An id member that travels as a string (or a number): decimal digits only.
std::optional<std::string> IdMember(const Json& body, const char* name) {
  if (!body.contains(name)) return std::nullopt;
  const Json& v = body[name];
  std::string id;
  if (v.is_string()) id = v.get<std::string>();
  else if (v.is_number_integer() && v.get<int64_t>() >= 0) id = std::to_string(v.get<int64_t>());
  else return std::nullopt;
  // Eighteen digits at most keep the value within int64_t, whose maximum has nineteen, so a later
  // conversion to a number cannot overflow.
  if (id.empty() || id.size() > 18 || id.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return id;
}

// Whether the catalogue has an item of the kind with this id.
bool ItemExists(Store& store, int64_t kind, const std::string& id) {
  // Indexed by kind; the empty first slot lets kinds 1 to 4 match their positions, so 3 picks
  // "songs". A table name cannot be a bound parameter, so it comes from this fixed list and never
  // from the request.
  static constexpr const char* kTables[] = {"", "films", "fictions", "songs", "apps"};
  // Must come before the lookup: it keeps the index inside the array and off the empty slot.
  if (kind < 1 || kind > 4) return false;
  return !store.Query(std::string("SELECT 1 FROM ") + kTables[kind] + " WHERE id = ?", {IdNumber(id)}).empty();
}

// Name and picture of a catalogue item, joined by kind.
constexpr const char* kItemJoin =
    "LEFT JOIN films f ON k = 1 AND f.id = CAST(item AS INTEGER) "
    "LEFT JOIN fictions b ON k = 2 AND b.id = CAST(item AS INTEGER) "
    "LEFT JOIN songs s ON k = 3 AND s.id = CAST(item AS INTEGER) "
    "LEFT JOIN apps a ON k = 4 AND a.id = CAST(item AS INTEGER)";
// Each join requires a different k, so at most one of the four tables supplies a value: for k = 3
// only s.name can be non-NULL. An item no longer in the catalogue matches none and gets the empty
// string.
constexpr const char* kItemName = "COALESCE(f.name, b.name, s.name, a.name, '')";
constexpr const char* kItemPicture = "COALESCE(f.poster, b.cover, s.poster, a.icon, '')";

void RegisterWatchRecords(ServerContext& ctx, httplib::Server& http, const std::string& base) {
  UserPost(ctx, http, base + "/watchRecord/addWathRecord", [&ctx](UserId user, const httplib::Request& req, httplib::Response& res) {
    auto body = PortalBody(req, res);
    if (!body) return;
    const Json& b = *body;
    auto kind = KindMember(b, "watchType", 3);
    if (!kind) return RefuseBadRequest(res, "\"watchType\" must be \"1\", \"2\" or \"3\"");
    auto id = IdMember(b, "watchId");
    if (!id) return RefuseBadRequest(res, "\"watchId\" must be a decimal id");
    // Stays empty when the member is absent, and the upsert below then replaces any earlier
    // progress with the empty string.
    std::string progress;
    if (b.contains("progress")) {
      // The type test comes first because get_ref throws on a value that is not a string. The
      // limit counts bytes, not characters, and an explicit null is refused, unlike for the two
      // numbers below.
      if (!b["progress"].is_string() || b["progress"].get_ref<const std::string&>().size() > 32)
        return RefuseBadRequest(res, "\"progress\" must be a short string");
      progress = b["progress"].get<std::string>();
    }
    int64_t contentId = 0, contentNum = 0;
    // Both optional numbers go through the same checks, each written through its pointer. Absent
    // or null leaves 0, which the upsert stores over an earlier value.
    for (auto [name, target] : {std::pair{"contentId", &contentId}, std::pair{"contentNum", &contentNum}}) {
      if (!b.contains(name) || b[name].is_null()) continue;
      if (!b[name].is_number_integer()) return RefuseBadRequest(res, std::string("\"") + name + "\" must be a number");
      *target = b[name].get<int64_t>();
    }
    // Stops ids the catalogue lacks before the insert; the list could show such a record only with
    // an empty name and picture.
    if (!ItemExists(ctx.Data(), *kind, *id)) return RefuseNotFound(res, "no item " + *id + " of kind " + std::to_string(*kind));
    // One row per member, kind and item: reporting film 12 twice updates the first row instead of
    // adding another. The row keeps its id, and the new updated_at moves it towards the front of
    // the list.
    ctx.Data().Exec(
        "INSERT INTO watch_records(member_id, watch_type, watch_id, content_id, content_num, progress, updated_at) "
        "VALUES(?, ?, ?, ?, ?, ?, ?) ON CONFLICT(member_id, watch_type, watch_id) DO UPDATE SET "
        "content_id = excluded.content_id, content_num = excluded.content_num, progress = excluded.progress, "
        "updated_at = excluded.updated_at",
        {user, *kind, *id, contentId, contentNum, progress, Now()});
    SendJson(res, envelope::PortalOk(nullptr));
  });

  UserPostById(ctx, http, base + "/watchRecord/del/", IdForm::Digits,
               [&ctx](UserId user, const std::string& id, const httplib::Request&, httplib::Response& res) {
                 // The id is that of the record itself, as the list returns it in "id", not the
                 // watchId. A record of another member changes no row, so it gets the same
                 // not-found reply as a missing one.
                 int changed = ctx.Data().Exec("DELETE FROM watch_records WHERE id = ? AND member_id = ?", {IdNumber(id), user});
                 if (changed == 0) return RefuseNotFound(res, "no watch record " + id);
                 SendJson(res, envelope::PortalOk(nullptr));
               });

  // Deletes the records of one kind. The body also names the host's user ("phobe"); the token
  // alone decides whose records go, so one user can never clear another's.
  UserPost(ctx, http, base + "/watchRecord/delAll", [&ctx](UserId user, const httplib::Request& req, httplib::Response& res) {
    auto body = PortalBody(req, res);
    if (!body) return;
    auto kind = KindMember(*body, "watchType", 3);
    if (!kind) return RefuseBadRequest(res, "\"watchType\" must be \"1\", \"2\" or \"3\"");
    // The number of deleted rows is ignored, so clearing a kind that has no records still
    // succeeds.
    ctx.Data().Exec("DELETE FROM watch_records WHERE member_id = ? AND watch_type = ?", {user, *kind});
    SendJson(res, envelope::PortalOk(nullptr));
  });

  UserPostPage(ctx, http, base + "/watchRecord/getWatchRecordVoPaged",
               [&ctx](UserId user, const PageQuery& q, const httplib::Request&, httplib::Response& res) {
                 SqlWhere where;
                 where.Add("w.member_id = ?", {user});
                 // Presence is tested apart from the value, so a condition that is not a number is
                 // refused instead of being taken as absent and listing every kind.
                 if (q.Filter("watchType")) {
                   auto kind = q.IntFilter("watchType");
                   if (!kind || *kind < 1 || *kind > 3) return RefuseBadRequest(res, "condition \"watchType\" must be 1, 2 or 3");
                   where.Add("w.watch_type = ?", {*kind});
                 }
                 // The subquery renames the kind and id columns to k and item, the names kItemJoin
                 // uses without a prefix. A joined table with a column of either name would make
                 // the reference ambiguous.
                 std::string from = std::string("(SELECT *, watch_type AS k, watch_id AS item FROM watch_records) w ") + kItemJoin;
                 SendJson(res, QueryPage(ctx.Data(),
                                         std::string("w.id, w.watch_type, w.watch_id, w.progress, w.content_id, w.content_num, ") +
                                             kItemName + ", " + kItemPicture,
                                         from, where, "w.updated_at DESC, w.id DESC", q, [&ctx](const StoreRow& r) {
                                           Json j;
                                           j["id"] = r.Int(0);
                                           // Text here, while the favourites list sends its
                                           // collectType as a number.
                                           j["watchType"] = r.Text(1);
                                           j["watchId"] = r.Text(2);
                                           // The six columns of w take indexes 0 to 5, so the
                                           // joined name and picture follow at 6 and 7. A column
                                           // added to the select list shifts these.
                                           j["watchName"] = r.Text(6);
                                           j["watchImg"] = MediaUrl(ctx, r.Text(7));
                                           j["progress"] = r.Text(3);
                                           j["contentId"] = r.Int(4);
                                           j["contentNum"] = r.Int(5);
                                           return j;
                                         }));
               });
}

void RegisterFavourites(ServerContext& ctx, httplib::Server& http, const std::string& base) {
  // Shared by save and delete. On false the refusal has already been written to res, so the caller
  // must return without sending anything; kind and id are set only on success.
  auto parse = [](const httplib::Request& req, httplib::Response& res, int64_t& kind, std::string& id) {
    auto body = PortalBody(req, res);
    if (!body) return false;
    auto k = KindMember(*body, "collectType", 4);
    if (!k) {
      RefuseBadRequest(res, "\"collectType\" must be \"1\", \"2\", \"3\" or \"4\"");
      return false;
    }
    auto i = IdMember(*body, "collectId");
    if (!i) {
      RefuseBadRequest(res, "\"collectId\" must be a decimal id");
      return false;
    }
    kind = *k;
    id = *i;
    return true;
  };

  // parse is captured by copy because the handler runs long after this function has returned.
  UserPost(ctx, http, base + "/userCollect/save", [&ctx, parse](UserId user, const httplib::Request& req, httplib::Response& res) {
    int64_t kind = 0;
    std::string id;
    if (!parse(req, res, kind, id)) return;
    if (!ItemExists(ctx.Data(), kind, id)) return RefuseNotFound(res, "收藏的内容不存在");
    // A favourite that already exists adds no row, so the count is 0 and the reply says so, still
    // as a success. Leaving this to the constraint means two simultaneous saves need no check
    // beforehand.
    int added = ctx.Data().Exec(
        "INSERT INTO collects(member_id, collect_type, collect_id, created_at) VALUES(?, ?, ?, ?) ON CONFLICT DO NOTHING",
        {user, kind, id, Now()});
    Json reply = envelope::PortalOk(nullptr);
    reply["msg"] = added ? "收藏成功" : "已收藏";
    SendJson(res, reply);
  });

  UserPost(ctx, http, base + "/userCollect/delUserCollect", [&ctx, parse](UserId user, const httplib::Request& req, httplib::Response& res) {
    int64_t kind = 0;
    std::string id;
    if (!parse(req, res, kind, id)) return;
    // The catalogue is not consulted here, so a favourite can be removed even after its item has
    // gone from the catalogue.
    int removed = ctx.Data().Exec("DELETE FROM collects WHERE member_id = ? AND collect_type = ? AND collect_id = ?",
                                  {user, kind, id});
    // Repeating a removal ends here, since the first request already deleted the row.
    if (!removed) return RefuseNotFound(res, "未收藏该内容");
    Json reply = envelope::PortalOk(nullptr);
    reply["msg"] = "取消收藏成功";
    SendJson(res, reply);
  });

  UserPostPage(ctx, http, base + "/userCollect/getUserCollectVoPaged",
               [&ctx](UserId user, const PageQuery& q, const httplib::Request&, httplib::Response& res) {
                 SqlWhere where;
                 where.Add("c.member_id = ?", {user});
                 if (q.Filter("collectType")) {
                   auto kind = q.IntFilter("collectType");
                   if (!kind || *kind < 1 || *kind > 4) return RefuseBadRequest(res, "condition \"collectType\" must be 1 to 4");
                   where.Add("c.collect_type = ?", {*kind});
                 }
                 // Same renaming as for the watch records, so kItemJoin serves both tables. Kind 4
                 // is allowed here, so the apps join can match too.
                 std::string from = std::string("(SELECT *, collect_type AS k, collect_id AS item FROM collects) c ") + kItemJoin;
                 SendJson(res, QueryPage(ctx.Data(),
                                         std::string("c.id, c.collect_type, c.collect_id, ") + kItemName + ", " + kItemPicture,
                                         from, where, "c.created_at DESC, c.id DESC", q, [&ctx](const StoreRow& r) {
                                           Json j;
                                           j["id"] = r.Int(0);
                                           j["collectType"] = r.Int(1);
                                           j["collectId"] = r.Text(2);
                                           // Only three columns of c come before the joined ones,
                                           // which puts the name at 3 and the picture at 4.
                                           j["collectName"] = r.Text(3);
                                           j["imgUrl"] = MediaUrl(ctx, r.Text(4));
                                           return j;
                                         }));
               });
}

}  // namespace

void RegisterUserRoutes(ServerContext& ctx, httplib::Server& http) {
  const std::string base = "/api/portal/v1";
  RegisterWatchRecords(ctx, http, base);
  RegisterFavourites(ctx, http, base);

  // The avatar package of the user (a form post without fields): every member shares the demo's.
  UserPost(ctx, http, base + "/member/getMyVirtualInfo", [&ctx](UserId, const httplib::Request&, httplib::Response& res) {
    Json j;
    j["sourceUrl"] = ctx.FileUrl("avatars/Avatar.lk");
    SendJson(res, envelope::PortalOk(std::move(j)));
  });

  RegisterKtvUserRoutes(ctx, http);
}

}  // namespace mirel
