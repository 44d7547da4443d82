/*
 * Shows one of four record kinds in a song row and turns its buttons into karaoke requests. InitUI
 * stores the record and fits its title; the getters then look for whichever record is set, so the
 * actions need not know the kind. A button click goes through a weak reference to the row, and
 * most actions send their request with the row as owner. Successful changes to likes, order or
 * entries are then announced on the bus.
 */
#include "ktv/SongItem.h"

#include "core/MsgKey.h"
#include "core/PortalContext.h"
#include "ktv/KtvArea.h"
#include "platform/log/Log.h"
#include "services/ktv/DataHeader_NewKTV.h"

namespace mirel {

namespace {

// The code point starting at `i` and its length in bytes (a broken sequence counts as one byte).
char32_t NextCodePoint(const std::string& s, size_t i, size_t& length) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the number of bytes that follow; -1 marks a stray continuation
  // byte or a lead byte of F8 and above.
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  // A sequence cut off by the end of the text counts as broken: a three-byte lead at index 2 of a
  // 4-byte text would need index 4. The added 1 keeps a plain ASCII last byte from failing this
  // test.
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
    length = 1;
    return c;
  }
  // Keeps the lead byte's payload bits; each following byte adds six more. E4 BD A0 gives 4, then
  // 0x13D, then 0x4F60.
  char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    // Only the lead byte is used up here, so the next call starts again at the byte that broke the
    // sequence.
    if ((next & 0xC0) != 0x80) {
      length = 1;
      return c;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  length = static_cast<size_t>(extra) + 1;
  return cp;
}

int PlacesOf(char32_t cp) {
  if (cp >= 0x4E00 && cp <= 0x9FA5) return 2;
  return cp < 0x100 ? 1 : 0;
}

}  // namespace

int SongItem::CalculatePlaces(const std::string& text) {
  int places = 0;
  for (size_t i = 0, n = 0; i < text.size(); i += n) places += PlacesOf(NextCodePoint(text, i, n));
  return places;
}

std::string SongItem::InterceptPlaces(const std::string& text, int places) {
  int width = 0;
  for (size_t i = 0, n = 0; i < text.size(); i += n) {
    width += PlacesOf(NextCodePoint(text, i, n));
    // The character that reaches the limit is kept whole, so the width can pass it by one: 19
    // places plus a two-place character gives 21.
    if (width >= places) return text.substr(0, i + n);
  }
  return text;
}

// Twelve two-place characters make 24, so ten are kept and the dots bring the result to 23.
// Fitting that again cuts at the same character and gives the same string, so a record shown twice
// does not lose more of its title.
std::string SongItem::FitTitle(const std::string& title) {
  if (CalculatePlaces(title) <= kMaxPlaces) return title;
  return InterceptPlaces(title, kCutPlaces) + "...";
}

void SongItem::Awake() {
  // A second Awake must not add the handlers again, or one click would run its action twice.
  if (bound_) return;
  bound_ = true;
  Bind(startSing.Get(), &SongItem::OnClick_StartSing);
  Bind(like.Get(), &SongItem::OnClick_Like);
  Bind(top.Get(), &SongItem::OnClick_Top);
  Bind(remove.Get(), &SongItem::OnClick_Remove);
  Bind(addToList.Get(), &SongItem::OnClick_AddToList);
}

void SongItem::OnDestroy() {
  for (Mirel_Button* b : {startSing.Get(), like.Get(), top.Get(), remove.Get(), addToList.Get()})
    if (b) b->OnClickEvent.Remove(this);
}

void SongItem::Bind(Mirel_Button* button, void (SongItem::*handler)()) {
  if (!button) return;
  Weak<SongItem> self(this);
  button->OnClickEvent.Add(this, [self, handler](Vec2) {
    if (SongItem* row = self.Get()) (row->*handler)();
  });
}

// ---- filling ------------------------------------------------------------------------------------

void SongItem::Show(const std::string& title, const std::string& singerName, bool liked) {
  if (Text* t = songName.Get()) t->text = title;
  if (Text* t = singer.Get()) t->text = singerName;
  SetLikeState(liked);
  GetNode().SetActive(true);
}

void SongItem::InitUI(const JsonDataDecode::MusicPtr& record) {
  if (!record) return;
  music = record;
  // The cut title is written back into the record, so Title(), and with it the name passed to
  // PlaySong, is the shortened one.
  record->name = FitTitle(record->name);
  Show(record->name, record->singer, record->Liked());
}

void SongItem::InitUI(const JsonDataDecode::LikeMusicPtr& record) {
  if (!record) return;
  likeMusic = record;
  record->musicName = FitTitle(record->musicName);
  Show(record->musicName, record->singer, true);
}

void SongItem::InitUI(const JsonDataDecode::MusicClickPtr& record) {
  if (!record) return;
  musicClick = record;
  record->musicName = FitTitle(record->musicName);
  Show(record->musicName, record->singer, record->Liked());
}

void SongItem::InitUI(const JsonDataDecode::KTVRecordPtr& record) {
  if (!record) return;
  kTVRecord = record;
  record->name = FitTitle(record->name);
  Show(record->name, record->singer, record->Liked());
}

void SongItem::SetLikeState(bool state) {
  likeState = state;
  // The like mark is the first child of the button, so the template must keep it there.
  if (Mirel_Button* b = like.Get())
    if (Node* mark = b->GetNode().Child(0)) mark->SetActive(state);
}

void SongItem::SetNumber(int number) {
  if (Text* t = songNum.Get()) t->text = std::to_string(number);
}

// Returns -1 for a row with no record, which the play and add actions take as nothing to do.
int SongItem::ID() const {
  if (music) return music->SongId();
  if (likeMusic) return likeMusic->SongId();
  if (musicClick) return musicClick->SongId();
  if (kTVRecord) return kTVRecord->SongId();
  return -1;
}

int SongItem::KTVID() const {
  if (musicClick) return musicClick->EntryId();
  if (kTVRecord) return kTVRecord->EntryId();
  return -1;
}

std::string SongItem::SingerCode() const {
  if (music) return music->SingerCode();
  if (likeMusic) return likeMusic->SingerCode();
  if (musicClick) return musicClick->SingerCode();
  if (kTVRecord) return kTVRecord->SingerCode();
  return {};
}

std::string SongItem::Title() const {
  if (music) return music->name;
  if (likeMusic) return likeMusic->musicName;
  if (musicClick) return musicClick->musicName;
  if (kTVRecord) return kTVRecord->name;
  return {};
}

// ---- actions ------------------------------------------------------------------------------------

KtvArea* SongItem::Area() const {
  KtvArea* ktv = PortalOf(*this).Area<KtvArea>();
  if (!ktv) Log::Error("SongItem: no karaoke area");
  return ktv;
}

void SongItem::OnClick_StartSing() {
  if (ID() < 0) return;
  if (KtvArea* ktv = Area()) ktv->PlaySong(ID(), Title());
}

void SongItem::OnClick_Singer() {
  const std::string code = SingerCode();
  if (code.empty()) return;
  if (KtvArea* ktv = Area()) ktv->ShowSinger(Owner(), code);
}

void SongItem::OnClick_Like() {
  // The mark changes before the server answers. The id and the new state are copied for the reply,
  // so the message describes this click even if the user has toggled again since.
  SetLikeState(!likeState);
  const int id = ID();
  const bool liked = likeState;
  auto done = [this, id, liked](bool ok) {
    if (!ok) {
      Log::Error("添加或者删除like失败!");
      return;
    }
    if (HasScene() && Services().bus) MsgKey::Send(*Services().bus, MsgKey::UpdateSongLike, id, liked);
  };
  if (liked) {
    DataHeader_NewKTV::AddLikeList(Owner(), done, {id});
  } else {
    DataHeader_NewKTV::RemoveLike(Owner(), done, id);
  }
}

void SongItem::OnClick_Top() {
  // Only request entries have an order to change; for the other record kinds the click does
  // nothing.
  if (!musicClick) return;
  // Copied now so that the reply names the entry that was clicked, even if the row shows another
  // record by then.
  const int songId = musicClick->musicId, entry = musicClick->id;
  DataHeader_NewKTV::SetSongOnTop(Owner(), [this, songId, entry](bool ok) {
    if (!ok) {
      Log::Error("置顶歌曲失败>{}", entry);
      return;
    }
    if (Services().bus) MsgKey::Send(*Services().bus, MsgKey::SetSongOnTop, songId, entry);
  }, entry);
}

void SongItem::OnClick_Remove() {
  const int entry = KTVID();
  Log::Debug("点击移除>{}", entry);
  // Catalogue and liked songs have no entry id, so there is nothing to remove.
  if (entry < 0) return;
  const int songId = ID();
  auto done = [this, songId, entry](bool ok) {
    if (!ok) {
      Log::Error("删除点歌失败>{}", entry);
      return;
    }
    if (Services().bus) MsgKey::Send(*Services().bus, MsgKey::DeleteSong, songId, entry);
  };
  // Entry ids of requests and of history records go to different calls, so the record kind decides
  // which list is changed.
  if (musicClick) {
    DataHeader_NewKTV::DeleteSong(Owner(), done, entry);
  } else {
    DataHeader_NewKTV::DelWatchRecord(Owner(), done, entry);
  }
}

void SongItem::OnClick_AddToList() {
  const int id = ID();
  if (id < 0) return;
  KtvArea* ktv = Area();
  if (!ktv) return;
  // The karaoke area is given what RequestMusic returns, so it can follow the request, while the
  // row's own callback only tells its page about a success.
  ktv->TrackSongRequest(DataHeader_NewKTV::RequestMusic(Owner(), [this](bool ok) {
    if (!ok) {
      Log::Error("添加歌曲失败!");
      return;
    }
    if (onAddedToList) onAddedToList(*this);
  }, {id}));
}

}  // namespace mirel
