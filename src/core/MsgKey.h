#pragma once
// The keys of the event bus, each with its argument types, in the documented order. A key is a
// typed value, so that sending or listening with the wrong arguments does not compile:
//
//   MsgKey::Listen(bus, MsgKey::TouchX, this, [this](int step) { Move(step); });
//   MsgKey::Send(bus, MsgKey::TouchX, +1);
//   MsgKey::Send(bus, MsgKey::AssetsLoadSucceed, AssetType::MOVIE);
//   MsgKey::Send(bus, MsgKey::TouchX, AssetType::MOVIE);   // does not compile
//
// The key texts equal the field names except the first ("AssetLoadSucceed").

#include <functional>
#include <string_view>
#include <type_traits>

#include "core/AssetType.h"
#include "platform/bus/EventBus.h"

namespace mirel {

template <typename... Args>
struct EventKey {
  std::string_view text;
  constexpr operator std::string_view() const { return text; }  // NOLINT: a key is its text
};

struct MsgKey {
  static constexpr EventKey<AssetType> AssetsLoadSucceed{"AssetLoadSucceed"};
  static constexpr EventKey<int> TouchX{"TouchX"};  // +1 or -1: one horizontal step
  static constexpr EventKey<int> TouchY{"TouchY"};  // +1 or -1: one vertical step
  static constexpr EventKey<> TouchClick{"TouchClick"};
  static constexpr EventKey<> AssetsLoad_MOVIE{"AssetsLoad_MOVIE"};
  static constexpr EventKey<> AssetsLoad_Read{"AssetsLoad_Read"};
  static constexpr EventKey<> AssetsLoad_KTV{"AssetsLoad_KTV"};
  static constexpr EventKey<> AssetsLoad_App{"AssetsLoad_App"};
  static constexpr EventKey<AssetType> ShowPanel{"ShowPanel"};
  static constexpr EventKey<AssetType> Special{"Special"};
  static constexpr EventKey<ActiveType> HotMovie{"HotMovie"};
  static constexpr EventKey<> UserRecord{"UserRecord"};
  static constexpr EventKey<> RefreshData{"RefreshData"};
  static constexpr EventKey<AssetType> AssetDetails{"AssetDetails"};
  static constexpr EventKey<> SearchRefresh{"SearchRefresh"};
  static constexpr EventKey<> over{"over"};
  static constexpr EventKey<bool> DeleteRecord{"DeleteRecord"};  // false: one, true: all
  static constexpr EventKey<> UserCollect{"UserCollect"};
  static constexpr EventKey<> ErrorPanel{"ErrorPanel"};
  static constexpr EventKey<int> SelectMovieType{"SelectMovieType"};  // filter index, -1 none
  static constexpr EventKey<int> SelectOtherTitleType{"SelectOtherTitleType"};  // -1 none
  static constexpr EventKey<> SingerContents{"SingerContents"};
  static constexpr EventKey<int, bool> UpdateSongLike{"UpdateSongLike"};  // song id, liked
  static constexpr EventKey<int, int> SetSongOnTop{"SetSongOnTop"};      // song id, record id
  static constexpr EventKey<int, int> DeleteSong{"DeleteSong"};          // song id, record id or -1

  // Every key text, in the documented order.
  static constexpr std::string_view AllTexts[] = {
      AssetsLoadSucceed, TouchX,       TouchY,        TouchClick,     AssetsLoad_MOVIE,
      AssetsLoad_Read,   AssetsLoad_KTV, AssetsLoad_App, ShowPanel,    Special,
      HotMovie,          UserRecord,   RefreshData,   AssetDetails,   SearchRefresh,
      over,              DeleteRecord, UserCollect,   ErrorPanel,     SelectMovieType,
      SelectOtherTitleType, SingerContents, UpdateSongLike, SetSongOnTop, DeleteSong};

  // A listener for `key` that belongs to `owner` (removed with RemoveAllListeners(owner)).
  template <typename... Args>
  static ListenerId Listen(EventBus& bus, const EventKey<Args...>& key, const void* owner,
                           std::type_identity_t<std::function<void(Args...)>> handler) {
    return bus.AddListener<Args...>(key.text, owner, std::move(handler));
  }
  template <typename... Args>
  static void Send(EventBus& bus, const EventKey<Args...>& key, std::type_identity_t<Args>... args) {
    bus.Broadcast<Args...>(key.text, args...);
  }

  // The key that announces the filter page's placed results for a content kind: MOVIE, READ,
  // KTV and APP have one; HOT has none (null, silently); any other kind logs
  // "未处理资源类型>" and its name at error level and gives null.
  static const EventKey<>* AssetsLoadKeyFor(AssetType type);
};

}  // namespace mirel
