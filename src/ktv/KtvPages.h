#pragma once
// How the karaoke pages open one another: the request desk and a singer page are loaded afresh
// from the page table on every opening (two singer pages opened one after the other are two
// independent pages), a song opens in the karaoke player through the content routing slot.
//
//   KtvPages::OpenRequestDesk();
//   KtvPages::OpenSinger(reply);          // a SingerContents reply
//   KtvPages::PlaySong(songId);           // CallBackMgr::ShowAssetContentPanel, a KTV record

#include <string>

#include "core/ReplyHandle.h"
#include "services/ktv/SingerContents.h"
#include "shell/RouteTargets.h"

namespace mirel {

class UI_BasePanel;

namespace KtvPages {

// Loads a new copy of the page `id` from the panel stack's page table and pushes it
// (UIManager::OpenFreshPage); null (logged) without a stack or table, or when it does not load.
UI_BasePanel* OpenFresh(const char* id);
void OpenRequestDesk();
// A singer page for `data`; a null reply opens nothing.
void OpenSinger(const JsonDataDecode::SingerContentsPtr& data);
// Asks for the singer `code` for `owner` and opens the singer page with the reply.
ReplyHandle ShowSinger(const TaskOwnerPtr& owner, const std::string& code);
// Sends `request` (one that adds songs to the request list) and lets the panel stack track it,
// so the karaoke player reads its waiting list only once the songs are on it.
ReplyHandle TrackSongRequest(ReplyHandle request);

// Opens the song in the karaoke player through the routing slot (a KTV record whose contentId is
// the song id).
void PlaySong(int songId, const std::string& name = "");

}  // namespace KtvPages

}  // namespace mirel

namespace mirel {
class Behaviour;
class Node;
class Text;
namespace KtvPages {
// The fly-to marker of a song added to the request list: a copy of `marker` starts at `from` and
// moves in 1 s to `badge`; when it arrives it is destroyed and the number of `badgeText` (0 when
// it is not a number) grows by 1. Without a marker or a badge the number grows at once.
void FlyToBadge(Behaviour& page, const Node* marker, const Node& from, const Node* badge, Text* badgeText);
inline constexpr float kFlySeconds = 1.0f;
}  // namespace KtvPages
}  // namespace mirel
