/*
 * Fills a tile from either of two record kinds and opens the singer's page on a click. Both InitUI
 * forms store the id and code first and then share Show for the name, portrait and activation. The
 * click works from the stored code, not from the record.
 */
#include "ktv/SingerItem.h"

#include "controls/Mirel_Button.h"
#include "core/PortalContext.h"
#include "ktv/KtvArea.h"
#include "platform/log/Log.h"

namespace mirel {

void SingerItem::Awake() {
  if (auto* button = GetNode().GetComponent<Mirel_Button>()) {
    // The handler holds a weak reference, so a click that comes after the tile is gone does
    // nothing. The tile's address is the key under which OnDestroy removes it.
    Weak<SingerItem> self(this);
    button->OnClickEvent.Add(this, [self](Vec2) {
      if (SingerItem* tile = self.Get()) tile->OnClickEvnet();
    });
  }
}

void SingerItem::OnDestroy() {
  if (auto* button = GetNode().GetComponent<Mirel_Button>()) button->OnClickEvent.Remove(this);
}

void SingerItem::Show(const std::string& name, const std::string& picture) {
  if (Text* t = singerName.Get()) t->text = name;
  portrait_.Ask(*this, singerHead.Get(), picture);
  GetNode().SetActive(true);
}

void SingerItem::InitUI(const JsonDataDecode::Search_SingerPtr& singer) {
  if (!singer) return;
  data = singer;
  id = singer->id;
  code = singer->code;
  Show(singer->name, singer->posters);
}

void SingerItem::InitUI(const std::shared_ptr<BaseAsset>& asset) {
  if (!asset) return;
  id = asset->id;
  code = asset->code;
  Show(asset->name, asset->imgUrl);
}

void SingerItem::OnClickEvnet() {
  const std::string name = singerName ? singerName->text : std::string();
  Log::Debug("点击了歌手>>{}id>{}", name, id);
  // A tile not yet filled, or filled from a record without a code, has no page to ask for.
  if (code.empty()) return;
  if (KtvArea* ktv = PortalOf(*this).Area<KtvArea>()) {
    ktv->ShowSinger(Owner(), code);
  } else {
    Log::Error("SingerItem: no karaoke area to open {}", code);
  }
}

void SingerItem::OnClickMore() { Log::Debug("点击更多"); }

}  // namespace mirel
