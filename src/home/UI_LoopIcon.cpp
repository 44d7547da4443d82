/*
 * Runs a carousel of posters, with a dot for each, that turns by itself and answers hover and
 * clicks. SetImages makes poster, dot and name per record under one shared index, and CurrentIndex
 * picks which of them ResetImage shows. The Loop coroutine advances that index while the carousel
 * is enabled; hiding it stops the loop and ends the hover. In cursor mode Update turns the
 * cursor's place into btnIndex (-1, 0 or 1), which OnPointerClick later reads to step or to open
 * the record.
 */
#include "home/UI_LoopIcon.h"

#include <algorithm>

#include "core/PortalContext.h"
#include "core/CallBackMgr.h"
#include "core/GlobalParameter.h"
#include "focus/TouchBase.h"
#include "input/MirelRaycaster.h"
#include "platform/log/Log.h"
#include "platform/time/Clock.h"
#include "platform/tween/TweenService.h"
#include "imagecache/SpriteCacheManager.h"

namespace mirel {

void UI_LoopIcon::DeclareFields(Fields<UI_LoopIcon> f) {
  f.Field("_rect", &UI_LoopIcon::_rect)
      .Field("AutoScale", &UI_LoopIcon::AutoScale)
      .Field("AutoOnTop", &UI_LoopIcon::AutoOnTop)
      .Field("targetScale", &UI_LoopIcon::targetScale)
      .Field("m_Image", &UI_LoopIcon::m_Image)
      .Field("Tex_Name", &UI_LoopIcon::Tex_Name)
      .Field("imageRoot", &UI_LoopIcon::imageRoot)
      .Field("template_Image", &UI_LoopIcon::template_Image)
      .Field("pointRoot", &UI_LoopIcon::pointRoot)
      .Field("template_Point", &UI_LoopIcon::template_Point)
      .Field("interval", &UI_LoopIcon::interval)
      .Field("imgNameMask", &UI_LoopIcon::imgNameMask)
      .Field("leftBtn", &UI_LoopIcon::leftBtn)
      .Field("rightBtn", &UI_LoopIcon::rightBtn);
}

Node& UI_LoopIcon::Rect() {
  // Without a node set in the layout, the behaviour's own node is what gets scaled, reordered and
  // measured.
  if (!_rect) _rect = NodeRef(&GetNode());
  return *_rect.Get();
}

FocusSound& UI_LoopIcon::M_Sound() {
  if (!mSound) mSound.emplace();
  return *mSound;
}

double UI_LoopIcon::Now() const {
  return HasScene() && Services().clock ? Services().clock->Time() : 0.0;
}

void UI_LoopIcon::Awake() {
  // A mask left unset in the layout falls back to the image on the caption's parent.
  if (!imgNameMask && Tex_Name) {
    if (Node* parent = Tex_Name->GetNode().Parent()) imgNameMask = parent->GetComponent<Image>();
  }
  if (Node* frame = m_Image.Get()) frame->SetActive(false);
  ShowArrows(false, false);
}

// ---- posters --------------------------------------------------------------------------------

void UI_LoopIcon::SetImages(const BaseAssetList& records) {
  // An empty list would leave an empty carousel: keep what is shown.
  if (records.empty()) {
    Log::Error("资源长度为0,请检查数据!");
    return;
  }
  // A refill destroys the old copies before their references are cleared, and stops the loop so
  // that it cannot run on half-filled lists; the restart comes at the end.
  const bool wasInited = isInited;
  if (wasInited) {
    for (auto& image : images)
      if (image) image->GetNode().Destroy();
    for (auto& point : points)
      if (point) point->GetNode().Destroy();
    images.clear();
    points.clear();
    names.clear();
    StopLoop();
  }
  m_Assets = records;
  // The first record alone decides the type; a null first record gives Null.
  M_Type = records.front() ? records.front()->type : AssetType::Null;

  const Node* posterTemplate = template_Image.Get();
  const Node* dotTemplate = template_Point.Get();
  if (!posterTemplate || !imageRoot || !dotTemplate || !pointRoot) {
    Log::Error("UI_LoopIcon {}: the poster and dot templates and their parents are not all set", GetNode().Path());
  }
  SpriteCacheManager* cache = PortalOf(*this).images;
  if (!cache) Log::Error("UI_LoopIcon: no image cache; the carousel's posters stay empty");
  // The cap limits what is built, while m_Assets keeps the full list; both start at record 0, so a
  // poster's index also finds its record.
  const int count = std::min<int>(static_cast<int>(records.size()), kMaxPosters);
  for (int i = 0; i < count; ++i) {
    const BaseAssetPtr& record = records[static_cast<size_t>(i)];
    Image* poster = nullptr;
    if (posterTemplate && imageRoot) {
      Node* copy = Node::Instantiate(*posterTemplate, imageRoot.Get());
      copy->SetName("Poster" + std::to_string(i));
      copy->SetActive(true);
      poster = copy->GetComponent<Image>();
    }
    if (poster && cache && record && !record->imgUrl.empty()) {
      // The picture may arrive after a refill has destroyed this poster; the weak reference then
      // yields null and the picture is dropped.
      Weak<Image> target(poster);
      std::string url = record->imgUrl;
      cache->GetSpriteFormUrl(url, [target, url](PicturePtr picture) {
        if (Image* image = target.Get()) image->SetSprite(std::move(picture), url);
      }, Owner());
    }
    names.push_back(record ? record->name : std::string());
    images.emplace_back(poster);
    Image* dot = nullptr;
    if (dotTemplate && pointRoot) {
      Node* copy = Node::Instantiate(*dotTemplate, pointRoot.Get());
      copy->SetName("Point" + std::to_string(i));
      copy->SetActive(true);
      dot = copy->GetComponent<Image>();
    }
    // Pushed even when null, as with the poster and the name, so that the three lists stay
    // aligned.
    points.emplace_back(dot);
  }
  // Only a refill restarts the loop here; after a first fill it waits for StartLoop, which
  // OnEnable calls once isInited is set.
  if (wasInited) {
    CurrentIndex = 0;
    RunLoop();
  }
  isInited = true;
  // With no loop running nothing else would draw the new posters. The clamp keeps an older index
  // in range: 4 with three posters shows 2.
  if (!_loopC.Running() && PosterCount() > 0) ResetImage(std::clamp(CurrentIndex, 0, PosterCount() - 1));
}

void UI_LoopIcon::ResetImage(int index) {
  if (Text* caption = Tex_Name.Get()) {
    caption->text = index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<size_t>(index)] : "";
  }
  for (int i = 0; i < PosterCount(); ++i) {
    if (Image* poster = images[static_cast<size_t>(i)].Get()) poster->GetNode().SetActive(i == index);
  }
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    if (Image* dot = points[static_cast<size_t>(i)].Get()) dot->color = i == index ? kDotOn : kDotOff;
  }
}

// ---- the loop -------------------------------------------------------------------------------

void UI_LoopIcon::StartLoop() {
  // A running loop is left alone, so a repeated call does not jump back to the first poster.
  if (_loopC.Running() || !IsActiveAndEnabled()) return;
  CurrentIndex = 0;
  RunLoop();
}

void UI_LoopIcon::RunLoop() {
  // A loop started while hidden would run behind the page's back; OnEnable starts it instead.
  if (!IsActiveAndEnabled() || !Services().timers) return;
  // The previous loop is stopped first, so that two never advance CurrentIndex together.
  _loopC.Stop();
  _loopC = Services().timers->Start(Owner(), Loop());
}

void UI_LoopIcon::StopLoop() { _loopC.Stop(); }

Routine UI_LoopIcon::Loop() {
  while (true) {
    // Wraps here, after the increment below and with no wait between, so other code does not see
    // the index one past the end.
    if (CurrentIndex >= PosterCount()) CurrentIndex = 0;
    ResetImage(CurrentIndex);
    co_await WaitSeconds(interval);
    // An arrow click gives its poster a full interval. With interval 5 and a click 3 seconds into
    // the wait, 2 have passed on waking, so rest is 3. A click from an earlier round gives a
    // negative rest and adds nothing; 0 means no click yet.
    if (uiResetTime != 0) {
      const double rest = interval - (Now() - uiResetTime);
      if (rest > 0) co_await WaitSeconds(static_cast<float>(rest));
    }
    ++CurrentIndex;
  }
}

void UI_LoopIcon::OnEnable() {
  if (isInited) StartLoop();
}

void UI_LoopIcon::OnDisable() {
  StopLoop();
  // Comes before the kill below, because leaving the hover may itself start a zoom-out.
  if (mouseIsEnter) OnPointerExit(lastPointer_);
  // Hidden, it comes back at its resting size rather than halfway through a zoom.
  zoom_.Kill();
  if (AutoScale) Rect().localScale = {1, 1, 1};
}

// ---- hover and zones ------------------------------------------------------------------------

void UI_LoopIcon::ZoomTo(float scale, float seconds) {
  zoom_.Kill();
  TweenService* tweens = HasScene() ? Services().tweens : nullptr;
  if (tweens) {
    zoom_ = tweens->DOScale(&Rect(), scale, seconds);
  } else {
    Rect().localScale = {scale, scale, scale};
  }
}

void UI_LoopIcon::ShowArrows(bool left, bool right) {
  if (Node* arrow = leftBtn.Get()) arrow->SetActive(left);
  if (Node* arrow = rightBtn.Get()) arrow->SetActive(right);
}

void UI_LoopIcon::OnPointerEnter(Vec2 v2) {
  lastPointer_ = v2;
  if (Image* mask = imgNameMask.Get()) mask->color = GlobalParameter::NAMEMASK_ENTER_COLOR;
  mouseIsEnter = true;
  if (Node* frame = m_Image.Get()) frame->SetActive(true);
  M_Sound().Play();
  if (AutoScale) ZoomTo(targetScale, kZoomInSeconds);
  if (AutoOnTop) Rect().SetAsLastSibling();
}

void UI_LoopIcon::OnPointerExit(Vec2 v2) {
  lastPointer_ = v2;
  if (Image* mask = imgNameMask.Get()) mask->color = GlobalParameter::NAMEMASK_EXIT_COLOR;
  mouseIsEnter = false;
  // Cleared so that a zone left over from this hover cannot turn a later click into a step.
  btnIndex = 0;
  ShowArrows(false, false);
  if (Node* frame = m_Image.Get()) frame->SetActive(false);
  if (AutoScale) ZoomTo(1.0f, kZoomOutSeconds);
}

Vec2 UI_LoopIcon::CursorPoint() const { return IsFocusMode() ? lastPointer_ : MirelRaycaster::PointPos; }

void UI_LoopIcon::Update(float) {
  // The arrow zones are the cursor's: in focus mode a tap opens the shown poster wherever the
  // focus manager entered the carousel (its pivot, the left edge on the category pages).
  if (IsFocusMode()) {
    if (btnIndex != 0) {
      btnIndex = 0;
      ShowArrows(false, false);
    }
    return;
  }
  if (mouseIsEnter && leftBtn && rightBtn) UpdateZone(CursorPoint());
}

void UI_LoopIcon::UpdateZone(Vec2 displayPoint) {
  Node& area = Rect();
  // An area scaled to zero has no inverse; the arrows and btnIndex then stay as they were.
  std::optional<Affine2> toLocal = area.WorldMatrix().Inverse();
  if (!toLocal) return;
  // Local coordinates measured from the carousel's lower-left corner.
  const Vec2 size = area.Size();
  Vec2 p = toLocal->Apply(displayPoint);
  // Shifts the origin from the pivot to the corner: with pivot 0.5 and width 400, a local x of
  // -200 becomes 0.
  p.x += area.pivot.x * size.x;
  p.y += area.pivot.y * size.y;
  // Beyond the right or top edge the last zone is kept.
  if (!(p.x < size.x && p.y < size.y)) return;
  if (p.x < kLeftZone * size.x) {
    ShowArrows(true, false);
    btnIndex = -1;
  } else if (p.x > kRightZone * size.x) {
    ShowArrows(false, true);
    btnIndex = 1;
  } else {
    ShowArrows(false, false);
    btnIndex = 0;
  }
}

// ---- click ----------------------------------------------------------------------------------

void UI_LoopIcon::OnPointerClick(Vec2 v2) {
  lastPointer_ = v2;
  const int count = PosterCount();
  if (count == 0) return;
  // A tap in focus mode must open the poster, even if a zone was set before the mode changed.
  if (IsFocusMode()) btnIndex = 0;
  CurrentIndex += btnIndex;
  if (btnIndex == 0) {
    if (CurrentIndex >= 0 && CurrentIndex < static_cast<int>(m_Assets.size())) {
      CallBackMgr::Invoke(CallBackMgr::ShowAssetContentPanel, "ShowAssetContentPanel",
                          m_Assets[static_cast<size_t>(CurrentIndex)]);
    }
    // The cursor moves on after a click; a focus-mode tap leaves the focus where it was, so the
    // carousel keeps the only highlight on the page.
    if (!IsFocusMode()) OnPointerExit(v2);
    return;
  }
  // Stepping wraps: with three posters, right from 2 gives 3 and then 0, left from 0 gives -1 and
  // then 2.
  if (btnIndex == 1 && CurrentIndex >= count) CurrentIndex = 0;
  if (btnIndex == -1 && CurrentIndex < 0) CurrentIndex = count - 1;
  ResetImage(CurrentIndex);
  // Loop reads this when its current wait ends, to hold the chosen poster longer.
  uiResetTime = Now();
}

}  // namespace mirel
