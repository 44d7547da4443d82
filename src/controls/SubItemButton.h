#pragma once
// A content tile: a poster ("m_Icon") and a title ("nameMask/m_Name") over a backdrop. It sits
// beside a pointer handler on the same element (a Mirel_Button or another control), whose click
// it binds to opening the record shown. Tiles are reused: Init again with the next record
// replaces the title, the poster and the click action.
//
// Children are found by those paths on first use unless the layout set them; a missing child is
// logged once with the tile's name and the field stays empty.

#include <memory>
#include <string>

#include "controls/PosterRequest.h"
#include "core/AssetType.h"
#include "input/BasePointerHandler.h"
#include "platform/image/Picture.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "services/BaseAsset.h"

namespace mirel {

class SubItemButton : public Behaviour {
  MIREL_BEHAVIOUR(SubItemButton)
 public:
  static inline const std::string kNamePath = "nameMask/m_Name";
  static inline const std::string kIconPath = "m_Icon";

  Ref<Text> movieName;           // the title
  Ref<Image> m_Icon;             // the poster
  Ref<BasePointerHandler> mBtn;  // the pointer handler on the same element
  Ref<Image> imgNameMask;        // the title's backdrop (the parent of the title)
  PicturePtr M_OriSprite;        // the placeholder poster, taken at the first Init
  AssetType M_Type = AssetType::MOVIE;
  std::string m_TargetId;
  BaseAssetPtr M_Data;

  static void DeclareFields(Fields<SubItemButton> f) {
    f.Field("movieName", &SubItemButton::movieName)
        .Field("m_Icon", &SubItemButton::m_Icon)
        .Field("mBtn", &SubItemButton::mBtn)
        .Field("imgNameMask", &SubItemButton::imgNameMask)
        .Copied(&SubItemButton::M_OriSprite)
        .Enum("M_Type", &SubItemButton::M_Type,
              {{"Null", AssetType::Null}, {"MOVIE", AssetType::MOVIE}, {"READ", AssetType::READ},
               {"KTV", AssetType::KTV}, {"APP", AssetType::APP}, {"HOT", AssetType::HOT}});
  }

  // Shows `asset` as a tile of kind `mTYpe` and makes a click open it.
  void Init(BaseAssetPtr asset, AssetType mTYpe);
  // Light up / dim the title's backdrop; the tile's layout decides which notifications call them.
  void OnEnterObj();
  void OnExitObj();

  // The children, looked up on first use (see above).
  Text* M_Name();
  Image* M_Icon();
  BasePointerHandler* M_Btn();
  Image* ImgNameMask();

 private:
  void OnClick();
  void LogMissing(const char* what);

  bool nameLooked_ = false;
  bool iconLooked_ = false;
  bool btnLooked_ = false;
  bool maskLooked_ = false;
  bool oriTaken_ = false;
  std::string oriName_;
  PosterRequest poster_;
};

}  // namespace mirel
