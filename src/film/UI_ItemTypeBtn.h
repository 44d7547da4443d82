#pragma once
// One first-level category button of a category list page: a label sized to its name, a
// selection mark and the label's colours. It sits beside the button (a Mirel_Button) on the same
// element, which calls OnEnterObj / OnExitobj as the focus or the cursor comes and goes.
//
//   btn->Init("电影", "1", [this](const std::string& id) { OnAssetTypeBtnClick(id); });
//   btn->OnFocus(true);   // the selected category
//
// Width: 50 per character + 30 for names of fewer than 5 characters, 280 otherwise; height 100.
// While selected its mark stays shown, every frame.

#include <functional>
#include <string>

#include "controls/IItemTypeButton.h"
#include "input/BasePointerHandler.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"

namespace mirel {

class UI_ItemTypeBtn : public Behaviour, public IItemTypeButton {
  MIREL_BEHAVIOUR(UI_ItemTypeBtn)
 public:
  static constexpr float kHeight = 100;

  Ref<BasePointerHandler> mBtn;  // looked up on the own element on first use
  std::string M_TargetId;
  Ref<Text> m_NameTex;
  std::string M_TargetName;
  Color m_FocuesColor{0.25f, 0.84f, 1, 1};
  Color oriColor = Color::White();
  NodeRef focusImage;
  bool inFocus = false;

  static void DeclareFields(Fields<UI_ItemTypeBtn> f) {
    f.Field("mBtn", &UI_ItemTypeBtn::mBtn)
        .Field("m_NameTex", &UI_ItemTypeBtn::m_NameTex)
        .Field("m_FocuesColor", &UI_ItemTypeBtn::m_FocuesColor)
        .Field("focusImage", &UI_ItemTypeBtn::focusImage);
  }

  void Init(const std::string& mName, const std::string& mTargetId, std::function<void(const std::string&)> clickEvent);
  void OnFocus(bool focus);
  void OnEnterObj() override;
  void OnExitobj() override;
  void Update(float dt) override;

  // The button's width for a name of `characters` characters.
  static float WidthFor(int characters);

 private:
  BasePointerHandler* Btn();
  Image* ImgFocues();
};

}  // namespace mirel
