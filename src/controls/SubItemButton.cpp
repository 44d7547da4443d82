/*
 * Fills a content tile from a record and opens that record on a click. Init stores the record and
 * type that OnClick reads later, and connects OnClick to the pointer handler on the same element.
 * Child elements are found on first use, and a missing one only drops its part of the tile.
 */
#include "controls/SubItemButton.h"

#include "controls/ControlHooks.h"
#include "core/CallBackMgr.h"
#include "core/GlobalParameter.h"
#include "platform/log/Log.h"

namespace mirel {

Text* SubItemButton::M_Name() {
  // The flag is set before the search, so a missing title is searched for and logged once, not on
  // every call. The other lookups work the same way.
  if (!movieName && !nameLooked_) {
    nameLooked_ = true;
    Node* child = GetNode().FindChild(kNamePath);
    if (Text* text = child ? child->GetComponent<Text>() : nullptr) movieName.Reset(text);
    else LogMissing("title nameMask/m_Name");
  }
  return movieName.Get();
}

Image* SubItemButton::M_Icon() {
  if (!m_Icon && !iconLooked_) {
    iconLooked_ = true;
    Node* child = GetNode().FindChild(kIconPath);
    if (Image* icon = child ? child->GetComponent<Image>() : nullptr) m_Icon.Reset(icon);
    else LogMissing("poster m_Icon");
  }
  return m_Icon.Get();
}

BasePointerHandler* SubItemButton::M_Btn() {
  if (!mBtn && !btnLooked_) {
    btnLooked_ = true;
    if (auto* handler = GetNode().GetComponent<BasePointerHandler>()) mBtn.Reset(handler);
    else LogMissing("pointer handler");
  }
  return mBtn.Get();
}

Image* SubItemButton::ImgNameMask() {
  if (!imgNameMask && !maskLooked_) {
    maskLooked_ = true;
    // The backdrop is the title's parent, so a missing title also means no backdrop.
    Text* title = M_Name();
    Node* parent = title ? title->GetNode().Parent() : nullptr;
    if (Image* backdrop = parent ? parent->GetComponent<Image>() : nullptr) imgNameMask.Reset(backdrop);
    else LogMissing("title backdrop");
  }
  return imgNameMask.Get();
}

void SubItemButton::LogMissing(const char* what) {
  Log::Error("SubItemButton {}: no {}", GetNode().Name(), what);
}

void SubItemButton::Init(BaseAssetPtr asset, AssetType mTYpe) {
  if (!asset) {
    Log::Error("SubItemButton {}: Init without a record; the tile is left as it was", GetNode().Name());
    return;
  }
  if (Text* title = M_Name()) title->text = asset->name;

  if (Image* icon = M_Icon()) {
    // Taken on the first Init only: by a later one the icon may already show a record's poster
    // instead of the placeholder.
    if (!oriTaken_) {
      oriTaken_ = true;
      M_OriSprite = icon->sprite;
      oriName_ = icon->spriteName;
    }
    // Puts the placeholder back before asking, so a poster that never arrives does not leave the
    // previous record's picture.
    icon->SetSprite(M_OriSprite, oriName_);
    poster_.Ask(*this, icon, asset->imgUrl);
  }

  // Read before the move on the next line, after which `asset` must not be used.
  m_TargetId = asset->contentId;
  M_Data = std::move(asset);
  M_Type = mTYpe;

  if (BasePointerHandler* handler = M_Btn()) {
    // Without this a refilled tile would open its record once per Init. It also drops listeners
    // that others added, so those must be added after Init.
    handler->OnClickEvent.Clear();
    Weak<SubItemButton> self(this);
    handler->OnClickEvent.Add(this, [self](Vec2) {
      if (SubItemButton* tile = self.Get()) tile->OnClick();
    });
  }
}

void SubItemButton::OnClick() {
  if (!M_Data) return;
  Log::Debug("点击了:{}contentId:{}{}", M_Data->contentName, m_TargetId, AssetTypeName(M_Data->type));
  // Goes by the type given to Init; the record's own type is only logged. The hook runs before the
  // panel is asked to open.
  if (M_Type == AssetType::READ) ControlHooks::CurrentRead(M_Data->contentId);
  CallBackMgr::Invoke(CallBackMgr::ShowAssetContentPanel, "ShowAssetContentPanel", M_Data);
}

void SubItemButton::OnEnterObj() {
  if (Image* backdrop = ImgNameMask()) backdrop->color = GlobalParameter::NAMEMASK_ENTER_COLOR;
}

void SubItemButton::OnExitObj() {
  if (Image* backdrop = ImgNameMask()) backdrop->color = GlobalParameter::NAMEMASK_EXIT_COLOR;
}

}  // namespace mirel
