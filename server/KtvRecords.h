#pragma once
// Karaoke song records as the KTV paths answer them, shared by the open catalogue paths and the
// user's request desk, likes and history.

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "server/Envelope.h"
#include "server/ServerContext.h"

namespace mirel {

class StoreRow;

// Columns of `songs` in the order MusicJson reads them (prefix "s." where joined).
std::string SongColumns(const std::string& prefix = "");
constexpr size_t kSongColumnCount = 13;

// A catalogue song ("Music"): likeFlag, id, name, singer, singerCode, contentUrl, lyricUrl,
// posterUrl, contentCode, channelType. `offset` is where the song columns start in the row.
Json MusicJson(const ServerContext& ctx, const StoreRow& row, bool liked, size_t offset = 0);
// The media address of a song: absolute for a direct address ("2"), else the stored reference
// that the host resolves.
std::string SongAddress(const ServerContext& ctx, const std::string& channelType, const std::string& stored);

// Song ids the user likes (empty without a user).
std::set<int64_t> LikedSongs(ServerContext& ctx, std::optional<UserId> user);

// Registers the user's karaoke paths (request desk, likes, karaoke history).
void RegisterKtvUserRoutes(ServerContext& ctx, httplib::Server& http);

}  // namespace mirel
