/*
 * Wires the star triggers and the two buttons to the dialog, and carries a score from the star
 * last reached to the page. The score under the highlight lives in tempScore and moves to
 * canfirmScore on confirm; -1 in either means none. Init supplies the title and the callbacks.
 * Both buttons run their callback first and then Close, which hides the dialog before it calls
 * onClosed.
 */
#include "film/UI_AssetScorePanel.h"

#include "platform/log/Log.h"

namespace mirel {

void UI_AssetScorePanel::Awake() {
  if (bound_) return;
  bound_ = true;
  Weak<UI_AssetScorePanel> self(this);
  for (size_t i = 0; i < starTriggers.size(); ++i) {
    if (UI_StarTrigger* trigger = starTriggers[i].Get()) {
      const float score = static_cast<float>(i + 1);
      // Registered under `this`, the key with which OnDestroy removes it; the weak reference
      // covers a call after the panel is gone.
      trigger->OnEnterEvent.Add(this, [self, score] {
        if (UI_AssetScorePanel* panel = self.Get()) panel->OnStarEnter(score);
      });
    }
  }
  if (BasePointerHandler* ok = confirmButton.Get()) {
    ok->OnClickEvent.Add(this, [self](Vec2) {
      if (UI_AssetScorePanel* panel = self.Get()) panel->OnCanfirmClick();
    });
  }
  if (BasePointerHandler* cancel = cancelButton.Get()) {
    cancel->OnClickEvent.Add(this, [self](Vec2) {
      if (UI_AssetScorePanel* panel = self.Get()) panel->OnCancelClick();
    });
  }
}

void UI_AssetScorePanel::OnDestroy() {
  for (auto& trigger : starTriggers)
    if (trigger) trigger->OnEnterEvent.Remove(this);
  if (confirmButton) confirmButton->OnClickEvent.Remove(this);
  if (cancelButton) cancelButton->OnClickEvent.Remove(this);
}

void UI_AssetScorePanel::Init(const std::string& mName, std::function<void(const std::string&, float)> scoreEvent,
                              std::function<void()> cancelEvent) {
  M_ScoreEvent = std::move(scoreEvent);
  CancelEvent = std::move(cancelEvent);
  if (Text* title = tex_Name.Get()) title->text = mName;
}

void UI_AssetScorePanel::ShowStars(float score) {
  // The fraction is cut off: 3 lights stars 0, 1 and 2, and -1 lights none.
  const int whole = static_cast<int>(score);
  for (size_t k = 0; k < stars.size(); ++k)
    if (Node* star = stars[k].Get()) star->SetActive(whole > static_cast<int>(k));
}

int UI_AssetScorePanel::LitStars() const {
  int lit = 0;
  for (const NodeRef& star : stars)
    if (const Node* node = star.Get(); node && node->ActiveSelf()) ++lit;
  return lit;
}

void UI_AssetScorePanel::OnEnter() {
  UI_BasePanel::OnEnter();
  // A confirmed score is shown again; with neither score set, all stars light up.
  if (canfirmScore != -1) {
    ShowStars(canfirmScore);
  } else if (tempScore == -1) {
    ShowStars(static_cast<float>(stars.size()));
  }
}

void UI_AssetScorePanel::OnStarEnter(float score) {
  tempScore = score;
  ShowStars(score);
}

void UI_AssetScorePanel::Close() {
  OnExit();
  if (onClosed) onClosed();
}

void UI_AssetScorePanel::OnCanfirmClick() {
  canfirmScore = tempScore;
  if (M_ScoreEvent) {
    const std::string name = tex_Name ? tex_Name->text : std::string();
    M_ScoreEvent(name, canfirmScore);
  }
  Close();
}

void UI_AssetScorePanel::OnCancelClick() {
  if (CancelEvent) CancelEvent();
  // canfirmScore stays, so an earlier confirmed score survives a cancel.
  tempScore = -1;
  Close();
}

}  // namespace mirel
