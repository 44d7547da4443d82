// The user's karaoke paths: the request desk (request, set on top, delete, mark sung, clear),
// liked songs, the three counters and the karaoke history.

#include <chrono>

#include "server/KtvRecords.h"
#include "server/RouteHelpers.h"

namespace mirel {
namespace {

// Also bounds the work of one request, as SongIds runs one query per id. The refusal text in
// SongIds spells the number out and has to change with it.
constexpr size_t kMaxIds = 200;

// Whole seconds since the Unix epoch, the unit written to created_at.
int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// {"ids":[1,2,…]}: a non-empty array of song ids (JSON numbers) that all exist.
std::optional<std::vector<int64_t>> SongIds(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  // Gives back either the complete list or nothing, and in the second case the reply is already
  // settled, so callers simply return. The first bad id ends the check, before the caller has
  // written anything. Order and duplicates are kept; the inserts that use the list skip duplicates
  // themselves.
  auto body = PortalBody(req, res);
  if (!body) return std::nullopt;
  const Json& b = *body;
  if (!b.contains("ids") || !b["ids"].is_array() || b["ids"].empty() || b["ids"].size() > kMaxIds) {
    RefuseBadRequest(res, "\"ids\" must be an array of 1 to 200 song ids");
    return std::nullopt;
  }
  std::vector<int64_t> ids;
  for (const Json& v : b["ids"]) {
    // A number sent as text, such as "7", is refused too; only JSON integers pass.
    if (!v.is_number_integer()) {
      RefuseBadRequest(res, "\"ids\" must hold numbers");
      return std::nullopt;
    }
    int64_t id = v.get<int64_t>();
    if (ctx.Data().Query("SELECT 1 FROM songs WHERE id = ?", {id}).empty()) {
      RefuseNotFound(res, "no song with id " + std::to_string(id));
      return std::nullopt;
    }
    ids.push_back(id);
  }
  return ids;
}

// Adds songs to the requested list; a song already waiting there is not added twice (the
// store's constraint holds that, for requests arriving at once on several server processes too).
void Request(Store& store, UserId user, const std::vector<int64_t>& ids) {
  // One transaction covers the whole list, so a failure part way does not leave half of the songs
  // requested. A song skipped by the conflict clause is not an error, and the loop goes on to the
  // next one.
  store.Transaction([&] {
    for (int64_t id : ids)
      store.Exec("INSERT INTO song_requests(member_id, song_id, status, top, created_at) VALUES(?, ?, 0, 0, ?) "
                 "ON CONFLICT DO NOTHING",
                 {user, id, Now()});
  });
}

// Keeps the member's newest `kept` sung-over requests and drops the older ones.
void TrimSung(Store& store, UserId user, int kept) {
  // With kept = 2 and sung entries 3, 5, 8 and 9, the inner query yields 9 and 8, so 3 and 5 are
  // deleted. Newest goes by entry id, not by when the song was marked sung. A negative setting is
  // turned into 0, which keeps none; SQLite would read a negative LIMIT as no limit at all. The
  // numbered parameters let the user be bound once for both uses.
  store.Exec("DELETE FROM song_requests WHERE member_id = ?1 AND status = 1 AND id NOT IN ("
             "SELECT id FROM song_requests WHERE member_id = ?1 AND status = 1 ORDER BY id DESC LIMIT ?2)",
             {user, int64_t{kept < 0 ? 0 : kept}});
}

void Ok(httplib::Response& res) { SendJson(res, envelope::PortalOk(nullptr)); }

// Builds on MusicJson so that addresses are formed as in the other song records. The like flag
// passed is true because the rows come from song_likes. In the result "id" is the like entry and
// "musicId" the song.
Json LikeMusicJson(const ServerContext& ctx, const StoreRow& r) {
  // Row: like id, then the song columns.
  Json song = MusicJson(ctx, r, true, 1);
  Json j;
  j["id"] = r.Int(0);
  j["musicId"] = song["id"];
  j["musicName"] = song["name"];
  j["singer"] = song["singer"];
  j["singerCode"] = song["singerCode"];
  j["contentUrl"] = song["contentUrl"];
  j["lyricUrl"] = song["lyricUrl"];
  j["posterUrl"] = song["posterUrl"];
  j["contentCode"] = song["contentCode"];
  j["channelType"] = song["channelType"];
  return j;
}

}  // namespace

// The User helpers hand each handler the user's id, and every statement on requests, likes or
// watch records binds it as member_id; that keeps users apart, so a new statement needs it too. As
// the handlers hold ctx by reference, it must outlive them.
void RegisterKtvUserRoutes(ServerContext& ctx, httplib::Server& http) {
  const std::string base = "/api/portal/v1";

  UserPost(ctx, http, base + "/portableMusic/clickMusic", [&ctx](UserId user, const httplib::Request& req, httplib::Response& res) {
    auto ids = SongIds(ctx, req, res);
    if (!ids) return;
    Request(ctx.Data(), user, *ids);
    Ok(res);
  });

  UserGetById(ctx, http, base + "/portableMusic/addAllSingerMusic/", IdForm::Code,
              [&ctx](UserId user, const std::string& code, const httplib::Request&, httplib::Response& res) {
                // These ids come straight from the store, so they skip SongIds and its limit of
                // 200. An unknown singer and one without songs get the same refusal.
                std::vector<int64_t> ids;
                for (const StoreRow& r : ctx.Data().Query("SELECT id FROM songs WHERE singer_code = ? ORDER BY id", {code}))
                  ids.push_back(r.Int(0));
                if (ids.empty()) return RefuseNotFound(res, "no songs of singer " + code);
                Request(ctx.Data(), user, ids);
                Ok(res);
              });

  // Entry operations act only on the user's own entries.
  struct EntryOp {
    const char* path;
    const char* sql;
  };
  // The loop below binds the entry id first and the user second, so each statement must take them
  // in that order; "top" uses the user twice and therefore numbers its parameters. Setting on top
  // gives the entry one more than the user's highest value: with tops 0, 0 and 2 it gets 3 and
  // sorts first. It applies to waiting songs only. Marking a song sung resets top to 0, so it no
  // longer raises that maximum.
  const EntryOp ops[] = {
      {"/portableMusic/del/", "DELETE FROM song_requests WHERE id = ? AND member_id = ?"},
      {"/portableMusic/top/",
       "UPDATE song_requests SET top = (SELECT COALESCE(MAX(top), 0) + 1 FROM song_requests WHERE member_id = ?2) "
       "WHERE id = ?1 AND member_id = ?2 AND status = 0"},
      {"/portableMusic/singOver/", "UPDATE song_requests SET status = 1, top = 0 WHERE id = ? AND member_id = ?"},
  };
  for (const EntryOp& op : ops) {
    // The handlers run after this function and its local table are gone, so each one captures its
    // own copy of the statement and not a reference to op.
    std::string sql = op.sql;
    UserGetById(ctx, http, base + op.path, IdForm::Digits,
                [&ctx, sql](UserId user, const std::string& id, const httplib::Request&, httplib::Response& res) {
                  // Zero changed rows can mean an unknown id, another user's entry or, for "top",
                  // a song already sung. The reply does not tell these apart.
                  if (ctx.Data().Exec(sql, {IdNumber(id), user}) == 0) return RefuseNotFound(res, "no request entry " + id);
                  // A starts-with test that picks out the singOver statement; the one for "top"
                  // continues with SET top and does not match. If the wording in the table
                  // changes, this prefix must change with it, or sung entries are no longer
                  // trimmed.
                  if (sql.rfind("UPDATE song_requests SET status = 1", 0) == 0)
                    TrimSung(ctx.Data(), user, ctx.Settings().keptSungRequests);
                  Ok(res);
                });
  }

  UserGet(ctx, http, base + "/portableMusic/clearOver", [&ctx](UserId user, const httplib::Request&, httplib::Response& res) {
    // Status 1 marks sung entries. The row count is not checked, so clearing an empty list
    // succeeds.
    ctx.Data().Exec("DELETE FROM song_requests WHERE member_id = ? AND status = 1", {user});
    Ok(res);
  });
  UserGet(ctx, http, base + "/portableMusic/clearSing", [&ctx](UserId user, const httplib::Request&, httplib::Response& res) {
    // Status 0 covers all waiting songs, including those set on top.
    ctx.Data().Exec("DELETE FROM song_requests WHERE member_id = ? AND status = 0", {user});
    Ok(res);
  });

  UserGet(ctx, http, base + "/portableMusic/musicCount", [&ctx](UserId user, const httplib::Request&, httplib::Response& res) {
    // A SELECT made only of scalar subqueries yields exactly one row, so rows[0] exists even for a
    // user with no entries, with zeros in it.
    auto rows = ctx.Data().Query(
        "SELECT (SELECT COUNT(*) FROM song_requests WHERE member_id = ?1 AND status = 0), "
        "(SELECT COUNT(*) FROM song_requests WHERE member_id = ?1 AND status = 1), "
        "(SELECT COUNT(*) FROM song_likes WHERE member_id = ?1)",
        {user});
    Json j;
    j["clickNum"] = rows[0].Int(0);
    j["overNum"] = rows[0].Int(1);
    j["likeNum"] = rows[0].Int(2);
    SendJson(res, envelope::PortalOk(std::move(j)));
  });

  UserPostPage(ctx, http, base + "/portableMusic/findPage",
               [&ctx](UserId user, const PageQuery& q, const httplib::Request&, httplib::Response& res) {
                 SqlWhere where;
                 where.Add("r.member_id = ?", {user});
                 // Without a status condition both waiting and sung entries are listed. Values
                 // such as "2" or "abc" are refused, not ignored.
                 if (q.Filter("status")) {
                   auto status = q.IntFilter("status");
                   if (!status || (*status != 0 && *status != 1))
                     return RefuseBadRequest(res, "condition \"status\" must be 0 (requested) or 1 (sung)");
                   where.Add("r.status = ?", {*status});
                 }
                 auto liked = LikedSongs(ctx, user);
                 // Three request columns come first, so the song columns start at index 3. The
                 // latest song set on top leads, and entries with equal top follow by id: with
                 // entries 1, 2 and 3, topping 3 and then 2 gives the order 2, 3, 1.
                 SendJson(res, QueryPage(ctx.Data(), "r.id, r.top, r.status, " + SongColumns("s."),
                                         "song_requests r JOIN songs s ON s.id = r.song_id", where, "r.top DESC, r.id", q,
                                         [&ctx, &liked](const StoreRow& r) {
                                           // Index 3 is the song id, which is what the liked set
                                           // holds; index 0 is the request entry's id.
                                           Json song = MusicJson(ctx, r, liked.count(r.Int(3)) > 0, 3);
                                           Json j;
                                           j["id"] = r.Int(0);
                                           j["musicName"] = song["name"];
                                           j["singer"] = song["singer"];
                                           j["musicId"] = song["id"];
                                           j["likeFlag"] = song["likeFlag"];
                                           j["singerCode"] = song["singerCode"];
                                           j["channelType"] = song["channelType"];
                                           j["contentCode"] = song["contentCode"];
                                           // The stored top is a growing rank; the reply reduces
                                           // it to the text "1" or "0", while "status" stays a
                                           // number.
                                           j["topFlag"] = r.Int(1) > 0 ? "1" : "0";
                                           j["contentUrl"] = song["contentUrl"];
                                           j["status"] = r.Int(2);
                                           return j;
                                         }));
               });

  // Liked songs: the whole list in "data", and a paged form of the same.
  UserGet(ctx, http, base + "/likeMusic/sukiList", [&ctx](UserId user, const httplib::Request&, httplib::Response& res) {
    // An explicit array, so a user without likes gets [] and not null.
    Json list = Json::array();
    for (const StoreRow& r : ctx.Data().Query("SELECT l.id, " + SongColumns("s.") +
                                                  " FROM song_likes l JOIN songs s ON s.id = l.song_id "
                                                  "WHERE l.member_id = ? ORDER BY l.id DESC",
                                              {user}))
      list.push_back(LikeMusicJson(ctx, r));
    SendJson(res, envelope::PortalOk(std::move(list)));
  });
  UserPostPage(ctx, http, base + "/likeMusic/sukiListAndPage",
               [&ctx](UserId user, const PageQuery& q, const httplib::Request&, httplib::Response& res) {
                 SqlWhere where;
                 where.Add("l.member_id = ?", {user});
                 // Selects the same columns as the unpaged list, like id first, because
                 // LikeMusicJson serves both.
                 SendJson(res, QueryPage(ctx.Data(), "l.id, " + SongColumns("s."),
                                         "song_likes l JOIN songs s ON s.id = l.song_id", where, "l.id DESC", q,
                                         [&ctx](const StoreRow& r) { return LikeMusicJson(ctx, r); }));
               });

  UserPost(ctx, http, base + "/likeMusic/suki", [&ctx](UserId user, const httplib::Request& req, httplib::Response& res) {
    auto ids = SongIds(ctx, req, res);
    if (!ids) return;
    // All likes of the request are stored together or not at all. Liking a song again changes
    // nothing and still succeeds.
    ctx.Data().Transaction([&] {
      for (int64_t id : *ids)
        ctx.Data().Exec("INSERT INTO song_likes(member_id, song_id, created_at) VALUES(?, ?, ?) ON CONFLICT DO NOTHING", {user, id, Now()});
    });
    Ok(res);
  });
  UserGetById(ctx, http, base + "/likeMusic/delSuki/", IdForm::Digits,
              [&ctx](UserId user, const std::string& id, const httplib::Request&, httplib::Response& res) {
                // The path carries the song's id ("musicId" in the lists), not the id of the like
                // entry.
                if (ctx.Data().Exec("DELETE FROM song_likes WHERE member_id = ? AND song_id = ?", {user, IdNumber(id)}) == 0)
                  return RefuseNotFound(res, "song " + id + " is not liked");
                Ok(res);
              });
  UserGet(ctx, http, base + "/likeMusic/delAllSuki", [&ctx](UserId user, const httplib::Request&, httplib::Response& res) {
    // Succeeds even when nothing was liked, unlike the single removal above.
    ctx.Data().Exec("DELETE FROM song_likes WHERE member_id = ?", {user});
    Ok(res);
  });

  // Karaoke history: the user's watch records of kind 3. The condition travels as "".
  UserPostPage(ctx, http, base + "/watchRecord/ktv",
               [&ctx](UserId user, const PageQuery& q, const httplib::Request&, httplib::Response& res) {
                 SqlWhere where;
                 where.Add("w.member_id = ?", {user});
                 where.Add("w.watch_type = 3");
                 auto liked = LikedSongs(ctx, user);
                 // watch_id is cast to an integer to compare it with the song's id, and the inner
                 // join leaves out records whose song is not in the catalogue. Records updated in
                 // the same second or otherwise tied fall back to the newer id.
                 SendJson(res, QueryPage(ctx.Data(), "w.id, s.id, s.singer_code, s.singer, s.name",
                                         "watch_records w JOIN songs s ON s.id = CAST(w.watch_id AS INTEGER)", where,
                                         "w.updated_at DESC, w.id DESC", q, [&liked](const StoreRow& r) {
                                           Json j;
                                           j["id"] = r.Int(0);
                                           // The song's id, taken from the joined song; "id" above
                                           // is the watch record's own.
                                           j["watchId"] = r.Int(1);
                                           j["singerCode"] = r.Text(2);
                                           j["singer"] = r.Text(3);
                                           j["likeFlag"] = liked.count(r.Int(1)) ? "1" : "0";
                                           j["name"] = r.Text(4);
                                           return j;
                                         }));
               });
}

}  // namespace mirel
