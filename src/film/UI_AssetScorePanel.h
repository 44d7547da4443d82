#pragma once
// The star dialog of the film detail page. Its star triggers (`starTriggers`, UI_StarTrigger,
// index 0 first) call OnStarEnter with their own score (1 for the first star ... 5) when the
// highlight or the cursor reaches them; `stars` are the lit star pictures, star k (from 0) lit
// while the score under the highlight is above k. "Confirm" keeps the score and hands the
// title and the score to the page; "cancel" drops it. Either hides the dialog and gives the
// page its grid focus back (through `onClosed`, which the page sets).
//
//   score->Init(film->Name, [](const std::string& name, float s) { ... }, [] { ... });
//   score->OnEnter();  // shows the dialog

#include <functional>
#include <string>
#include <vector>

#include "controls/UI_StarTrigger.h"
#include "platform/scene/Text.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

class UI_AssetScorePanel : public UI_BasePanel {
  MIREL_BEHAVIOUR(UI_AssetScorePanel)
 public:
  std::vector<NodeRef> stars;
  std::vector<Ref<UI_StarTrigger>> starTriggers;
  Ref<Text> tex_Name;
  Ref<BasePointerHandler> confirmButton, cancelButton;
  std::function<void(const std::string& name, float score)> M_ScoreEvent;
  std::function<void()> CancelEvent;
  float canfirmScore = -1;
  float tempScore = -1;
  // Run after the dialog hid itself (the page switches its grid focus back on).
  std::function<void()> onClosed;

  static void DeclareFields(Fields<UI_AssetScorePanel> f) {
    UI_BasePanel::DeclareFields(f);
    f.Field("stars", &UI_AssetScorePanel::stars)
        .Field("starTriggers", &UI_AssetScorePanel::starTriggers)
        .Field("tex_Name", &UI_AssetScorePanel::tex_Name)
        .Field("confirmButton", &UI_AssetScorePanel::confirmButton)
        .Field("cancelButton", &UI_AssetScorePanel::cancelButton);
  }

  UI_AssetScorePanel() {
    EnterTime = 0.5f;
    Hidelast = true;
  }

  void Init(const std::string& mName, std::function<void(const std::string&, float)> scoreEvent,
            std::function<void()> cancelEvent);
  void OnEnter() override;
  void OnStarEnter(float score);
  void OnCanfirmClick();
  void OnCancelClick();

  // How many stars are lit.
  int LitStars() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowStars(float score);
  void Close();
  bool bound_ = false;
};

}  // namespace mirel
