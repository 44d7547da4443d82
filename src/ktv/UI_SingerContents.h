#pragma once
// A singer's page: portrait, name, biography and the singer's songs as SongItem rows (sing now,
// like, add to the request list), with "sing all" (every song of the singer onto the request list,
// then the first waiting song in the player) and the request desk badge. A fresh page is loaded
// for every singer opened and destroyed when popped.
//
// Focus: its TouchMove gets the rows [sing all, request desk], then one row per song.

#include "controls/Mirel_Button.h"
#include "controls/PosterRequest.h"
#include "ktv/SongItem.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "services/ktv/SingerContents.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

class TouchMove;

class UI_SingerContents : public UI_BasePanel {
  MIREL_BEHAVIOUR(UI_SingerContents)
 public:
  Ref<Image> singerHead;
  Ref<Text> singerName, singerDescription, orderListText;
  Ref<SongItem> songItem;
  NodeRef orderPos;             // the badge the fly-to marker flies to
  JsonDataDecode::SingerContentsPtr data;
  Ref<Mirel_Button> playAll, orderList;
  NodeRef textAnimationObj;     // the fly-to marker
  Ref<TouchMove> touchMove;

  static void DeclareFields(Fields<UI_SingerContents> f);

  void InitUI(const JsonDataDecode::SingerContentsPtr& singer);
  void OnClick_PlayAll();
  void OnClick_OrderList();
  // The song rows built, in order.
  std::vector<SongItem*> Rows() const;

  void Awake() override;
  void OnEnter() override;
  void OnDestroy() override;

 private:
  void BuildFocus();
  void RefreshCount();
  PosterRequest portrait_;
  std::vector<Weak<SongItem>> rows_;
};

}  // namespace mirel
