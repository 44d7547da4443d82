#pragma once
// The return menu: an overlay opened by a long press on the touchpad, with which the user
// chooses "return" (flick left), "home" (flick right) or cancel (stay put), confirmed by
// lifting the finger.
//
// The panel stack activates it (it listens to the raycaster's long-press channel) from the
// second panel on and deactivates it at one panel, so a long press at the home page does
// nothing. A long press is ignored while the login prompt is shown or the video slider is held.
//
// Opening: the icons shrink to 0, the background (RootMask, filled radially) grows to scale 1
// over 0.2 s and starts as a 200 x 200 disc of fill 0; then the fill runs to 1 over 0.5 s,
// after 0.5 s the background widens to 650 x 200 over 0.3 s, 0.2 s later both icons zoom to 1
// over 0.2 s, and 0.2 s after that the choice is ready (AnimationIsOver). Moves before that do
// not change the choice.
//
// Choice while held: d = startPos.x - finger x (phone pixels); d > 30 return (-1), d < -30 home
// (1), otherwise cancel (0); only the mark of the choice is shown.

#include "input/ILongPressHandler.h"
#include "platform/scene/Image.h"
#include "platform/time/Routine.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

class MirelRaycaster;

class UI_ReturnPanel : public UI_BasePanel, public ILongPressHandler {
  MIREL_BEHAVIOUR(UI_ReturnPanel)
 public:
  NodeRef cancel_A;         // highlight mark of "cancel"
  NodeRef return_A;         // highlight mark of "return"
  NodeRef home_A;           // highlight mark of "home"
  bool isActived = false;   // registered as long-press listener
  Ref<Image> RootMask;      // the menu's background, filled radially
  NodeRef HomeRoot;         // the home icon
  NodeRef ReturnRoot;       // the return icon
  bool AnimationIsOver = false;
  Vec2 startPos;            // where the long press started, phone pixels
  int index = 0;            // -1 return, 0 cancel, 1 home

  // Finger travel (phone pixels) beyond which a flick chooses return or home.
  static constexpr float kChoiceDistance = 30.0f;

  static void DeclareFields(Fields<UI_ReturnPanel> f);

  ~UI_ReturnPanel() override;

  // ILongPressHandler
  void RegisterListen() override;
  void OnLongPressStat(Vec2 position) override;
  void OnLongPress(Vec2 position) override;
  void OnLongPressEnd(Vec2 position) override;
  void Active() override;
  void Unactive() override;

  // Opens the menu with its own animation (in place of the base zoom).
  void OnEnter() override;

  void OnDestroy() override;

  // The choice for a finger `startX - x` pixels left of where the press started.
  static int ChoiceFor(float travelLeft);

 private:
  // The raycaster the menu listens to (registered with), so it can stop listening even after
  // the scene let go of it.
  Weak<MirelRaycaster> listened_;
  Routine OpeningAnimation();
  void ShowOnlyMark(int choice);
  // The long press should be ignored: the login prompt is shown or the video slider is held.
  bool Blocked() const;
};

}  // namespace mirel
