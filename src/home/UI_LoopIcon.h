#pragma once
// The home page's carousel: up to eight large posters shown one at a time, a page dot for each,
// the current poster's name as a caption, and a loop that moves on every `interval` seconds.
// It is a cursor-aware control: hovering zooms it and lights its frame; the cursor over the first
// 15 % or the last 15 % of its width shows the left or right arrow, and a click there steps back
// or forward (wrapping around); a click in the middle opens the current poster's record through
// the registry slot ShowAssetContentPanel. The zones are the cursor's: in focus mode a tap always
// opens the shown poster, wherever the focus manager entered the carousel.
//
//   carousel->SetImages(records);   // posters from the image cache, dots, captions
//   carousel->StartLoop();          // the home page does so when it is entered
//
// The loop: show poster CurrentIndex (wrapping to 0 after the last), wait `interval`; when a
// manual change happened, wait further until `interval` has passed since it; step on. So an
// automatic step never comes sooner than `interval` after the last automatic step and after the
// last manual change. The loop runs while the carousel is active: hiding it stops the loop and
// clears the hover state as a pointer exit does; showing it again (once it has posters) starts
// the loop from the first poster.
//
// Layout fields: m_Image (hover frame), Tex_Name (caption; its parent's image is the name mask,
// imgNameMask, when that is not set), imageRoot/template_Image and pointRoot/template_Point
// (parents and templates of the posters and the dots; the templates are inactive nodes that are
// copied), leftBtn/rightBtn (the arrows), interval, AutoScale, AutoOnTop, targetScale.

#include <string>
#include <vector>

#include <optional>

#include "controls/FocusSound.h"
#include "core/AssetType.h"
#include "input/BasePointerHandler.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "platform/time/Routine.h"
#include "platform/time/TimerService.h"
#include "platform/tween/Tween.h"
#include "services/BaseAsset.h"

namespace mirel {

class UI_LoopIcon : public BasePointerHandler {
  MIREL_BEHAVIOUR(UI_LoopIcon)
 public:
  static constexpr int kMaxPosters = 8;
  static constexpr float kLeftZone = 0.15f;   // of the width, from the left edge
  static constexpr float kRightZone = 0.85f;  // of the width, from the left edge
  static constexpr float kZoomInSeconds = 0.2f;
  static constexpr float kZoomOutSeconds = 0.1f;
  static constexpr Color kDotOn{1, 1, 1, 1};
  static constexpr Color kDotOff{0.5f, 0.5f, 0.5f, 1};

  // ---- fields, in order -----------------------------------------------------------------------
  NodeRef _rect;               // the carousel area; the own node when not set
  std::optional<FocusSound> mSound;  // the hover sound, made on first use: "bo" at 0.5
  bool AutoScale = true;       // zoom on hover
  bool AutoOnTop = true;       // draw above the siblings on hover
  float targetScale = 1.1f;    // hover zoom
  NodeRef m_Image;             // hover frame
  Ref<Text> Tex_Name;          // caption
  NodeRef imageRoot, template_Image;
  NodeRef pointRoot, template_Point;
  std::vector<std::string> names;
  std::vector<Ref<Image>> images;
  std::vector<Ref<Image>> points;
  float interval = 10.0f;      // seconds each poster stays
  int CurrentIndex = 0;
  AssetType M_Type = AssetType::MOVIE;  // kind of the first record
  bool isInited = false;       // posters have been set once
  BaseAssetList m_Assets;      // every carousel record, as received
  Ref<Image> imgNameMask;      // the caption's backdrop, tinted on hover
  RoutineHandle _loopC;        // the running loop
  double uiResetTime = 0;      // clock time of the last manual change; 0 = never
  bool mouseIsEnter = false;   // the cursor is over the carousel
  NodeRef leftBtn, rightBtn;   // arrows shown in the edge zones
  int btnIndex = 0;            // zone under the cursor: -1 left, 0 middle, 1 right

  static void DeclareFields(Fields<UI_LoopIcon> f);

  // Replaces the posters with those of the first eight records (see the file comment). An empty
  // list is refused (logged); the posters and the loop stay as they were.
  void SetImages(const BaseAssetList& records);
  // Starts the loop from the first poster when none runs and the carousel is active.
  void StartLoop();
  // Shows poster `index` with its caption and lights its dot.
  void ResetImage(int index);
  // The zone of a point of the display over the carousel: -1, 0 or 1 (see btnIndex). Points
  // beyond the right or top edge keep the zone as it was.
  void UpdateZone(Vec2 displayPoint);
  // Where the pointer is, in display pixels: the glasses cursor (MirelRaycaster::PointPos) in
  // cursor mode; in focus mode the position the focus manager gave with its last pointer
  // operation (the carousel's own centre), so a stale cursor position never turns a tap into a
  // step.
  Vec2 CursorPoint() const;

  Node& Rect();
  FocusSound& M_Sound();
  int PosterCount() const { return static_cast<int>(images.size()); }
  bool LoopRunning() const { return _loopC.Running(); }

  void OnPointerEnter(Vec2 v2) override;
  void OnPointerExit(Vec2 v2) override;
  void OnPointerClick(Vec2 v2) override;
  bool HighlightShown() const override {
    const Node* frame = m_Image.Get();
    return frame && frame->ActiveInHierarchy();
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update(float dt) override;

 private:
  Routine Loop();
  void RunLoop();
  void StopLoop();
  void ShowArrows(bool left, bool right);
  void ZoomTo(float scale, float seconds);
  double Now() const;

  Tween zoom_;
  Vec2 lastPointer_{};
};

}  // namespace mirel
