#pragma once
// One episode button of the film detail page and of its paged episode list: a Mirel_Button
// whose label ("Label", a Text child, looked up on first use as `mRect`) shows the episode's
// number or name and whose click runs the action given to SetData.
//
//   button->SetData("第12集", [page, episode] { page->OnFilmItemClick(episode); });
//
// Label placement: a name of at most 8 characters sits at (0, 16.5); a longer one is measured
// at the label's width and sits at (0, h / 2) when its height h is at most 66; a taller one
// sits at (0, 33) (`oriPos`) and, while the button is focused, scrolls to (0, h - 30)
// (`targetPos`) over 2 s after a 1 s pause, back and forth for as long as the focus stays;
// leaving puts it back at once.
//
// SetData on a hidden button only remembers the label and the action (`data`); one frame after
// the button becomes visible they are applied.

#include <functional>
#include <string>

#include "controls/Mirel_Button.h"
#include "platform/scene/Text.h"
#include "platform/time/TimerService.h"
#include "platform/tween/Tween.h"

namespace mirel {

class UI_FilmItemBtn : public Mirel_Button {
  MIREL_BEHAVIOUR(UI_FilmItemBtn)
 public:
  static constexpr int kShortName = 8;        // characters that always fit on one line
  static constexpr float kShortY = 16.5f;
  static constexpr float kMaxStillHeight = 66;
  static constexpr float kScrollStartY = 33;
  static constexpr float kScrollDelay = 1.0f;
  static constexpr float kScrollSeconds = 2.0f;

  struct Data {
    std::string name;
    std::function<void()> click;
  };

  Ref<Text> mRect;            // the label (child "Label" when the layout does not set it)
  std::string M_Index;        // the label's text
  std::function<void()> mClickEvent;
  bool neetMove = false;      // the label is too tall and scrolls while focused
  Vec2 targetPos{0, 0};
  Vec2 oriPos{0, 0};
  Data data;                  // the last SetData, applied again when the button becomes visible

  static void DeclareFields(Fields<UI_FilmItemBtn> f) {
    Mirel_Button::DeclareFields(f);
    f.Field("mRect", &UI_FilmItemBtn::mRect);
  }

  void SetData(const std::string& name, std::function<void()> click);

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerEnter(Vec2 v2) override;
  void OnPointerExit(Vec2 v2) override;
  void OnPointerClick(Vec2 v2) override;

  Text* Label();
  // The label's node position (tests read where it sits).
  Vec2 LabelPosition();

 private:
  void Apply();
  void StopLabel();
  Tween labelTween_;
  TimerHandle applyLater_;
};

}  // namespace mirel
