#pragma once
// A history tile: a Mirel_Button with the poster, title and watched-to progress of a watch
// record. A click dips the tile and plays the focus sound, then opens the record
// (CallBackMgr::ShowAssetContentPanel) or, while the history list is in delete mode, hands it to
// the delete callback instead. OnClickEvent is not raised.

#include <functional>
#include <optional>
#include <string>

#include "controls/Mirel_Button.h"
#include "controls/PosterRequest.h"
#include "platform/scene/Text.h"
#include "services/BaseAsset.h"

namespace mirel {

class Mirel_RecordItem : public Mirel_Button {
  MIREL_BEHAVIOUR(Mirel_RecordItem)
 public:
  using DeleteCallback = std::function<void(BaseAssetPtr, Mirel_RecordItem*)>;

  bool InDeleteState = false;
  DeleteCallback OnDeleteClickEvent;
  BaseAssetPtr M_Data;
  Ref<Text> m_NameTex;
  Ref<Text> m_ProcessTex;
  Ref<Image> M_icon;
  NodeRef deleteMask;

  static void DeclareFields(Fields<Mirel_RecordItem> f) {
    Mirel_Button::DeclareFields(f);
    f.Field("InDeleteState", &Mirel_RecordItem::InDeleteState)
        .Field("m_NameTex", &Mirel_RecordItem::m_NameTex)
        .Field("m_ProcessTex", &Mirel_RecordItem::m_ProcessTex)
        .Field("M_icon", &Mirel_RecordItem::M_icon)
        .Field("deleteMask", &Mirel_RecordItem::deleteMask);
  }

  // Shows the record `assets`; `data` is the local play record of its film (anything with a
  // `process` text, or null when there is none) and gives the progress text.
  template <typename Record>
    requires requires(const Record& r) {
      static_cast<bool>(r);
      std::string(r->process);
    }
  void Init(BaseAssetPtr assets, DeleteCallback onDeleteClick, const Record& data) {
    InitWithProcess(std::move(assets), std::move(onDeleteClick),
                    data ? std::optional<std::string>(data->process) : std::nullopt);
  }
  void Init(BaseAssetPtr assets, DeleteCallback onDeleteClick, std::nullptr_t) {
    InitWithProcess(std::move(assets), std::move(onDeleteClick), std::nullopt);
  }
  // The same with the progress text itself (absent: no play record).
  void InitWithProcess(BaseAssetPtr assets, DeleteCallback onDeleteClick, std::optional<std::string> process);

  // Switches delete mode and shows or hides the delete overlay.
  void VisionDeleteState(bool isEnter);

  void OnPointerClick(Vec2 v2) override;

  // "观看至" (or "Process") followed by the played fraction in whole percent, at least two digits:
  // "0.5" gives 50%, "0.05" 05%, "1" 100%; no record, "NaN" or a text that is not a number give 0%.
  static std::string ProgressText(const std::optional<std::string>& process);

 private:
  PosterRequest poster_;
};

}  // namespace mirel
