/*
 * Turns rows of the song table into the JSON record shared by the karaoke paths. SongColumns fixes
 * the select order, MusicJson reads those columns by position, and LikedSongs loads a user's likes
 * in one query so that callers can set the flag per row. A changed column order must reach each
 * reader that uses positions.
 */
#include "server/KtvRecords.h"

#include "server/RouteHelpers.h"
#include "server/Store.h"

namespace mirel {

std::string SongColumns(const std::string& p) {
  return p + "id, " + p + "name, " + p + "singer, " + p + "singer_code, " + p + "content_url, " + p + "lyric, " + p +
         "poster, " + p + "content_code, " + p + "channel_type, " + p + "cost_types, " + p + "category_ids, " + p +
         "category_names, " + p + "two_category_ids";
}

std::string SongAddress(const ServerContext& ctx, const std::string& channelType, const std::string& stored) {
  return channelType == "2" ? MediaUrl(ctx, stored) : stored;
}

Json MusicJson(const ServerContext& ctx, const StoreRow& r, bool liked, size_t o) {
  Json j;
  j["likeFlag"] = liked ? "1" : "0";
  // With o = 3 the id comes from column 3 and channel_type from column 11.
  j["id"] = r.Int(o + 0);
  j["name"] = r.Text(o + 1);
  j["singer"] = r.Text(o + 2);
  j["singerCode"] = r.Text(o + 3);
  j["contentUrl"] = SongAddress(ctx, r.Text(o + 8), r.Text(o + 4));
  j["lyricUrl"] = MediaUrl(ctx, r.Text(o + 5));
  j["posterUrl"] = MediaUrl(ctx, r.Text(o + 6));
  j["contentCode"] = r.Text(o + 7);
  j["channelType"] = r.Text(o + 8);
  return j;
}

std::set<int64_t> LikedSongs(ServerContext& ctx, std::optional<UserId> user) {
  std::set<int64_t> liked;
  if (!user) return liked;
  for (const StoreRow& r : ctx.Data().Query("SELECT song_id FROM song_likes WHERE member_id = ?", {*user}))
    liked.insert(r.Int(0));
  return liked;
}

}  // namespace mirel
