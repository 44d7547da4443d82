#pragma once
// A search result name: a Mirel_Button with the title and the first category of a record; a click
// opens the record. Result lists make fresh items for every search.

#include "controls/Mirel_Button.h"
#include "platform/scene/Text.h"
#include "services/BaseAsset.h"

namespace mirel {

class Mirel_SeachItem : public Mirel_Button {
  MIREL_BEHAVIOUR(Mirel_SeachItem)
 public:
  Ref<Text> tex_1;  // the record's name
  Ref<Text> tex_2;  // its first category

  static void DeclareFields(Fields<Mirel_SeachItem> f) {
    Mirel_Button::DeclareFields(f);
    f.Field("tex_1", &Mirel_SeachItem::tex_1).Field("tex_2", &Mirel_SeachItem::tex_2);
  }

  // Shows `asset` and adds a click listener that opens it (CallBackMgr::ShowAssetContentPanel).
  void Init(BaseAssetPtr asset);

  // The text before the first comma (all of it when there is none).
  static std::string FirstCategory(const std::string& categoryName);
};

}  // namespace mirel
