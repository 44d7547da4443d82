#pragma once
// A frame player whose frames are set in the layout: `spriteName` lists nodes that each hold one
// frame on an Image (hidden holders, so any picture of the layout can be a frame). It draws into
// its own image (isSpriteRenderer: the scene has no separate world pictures, so the own image
// serves for both).
//
//   Visible: count = number of frames; with PlayOnAwake it starts playing.
//   Playing: wait `interval`; advance `index` and show that frame while index < count, waiting
//   `interval` after each; after the last frame, unless playOnlyOnce, wait rateTime and interval
//   and go on from frame 0; with playOnlyOnce it stops on the last frame.
//   Hidden: index = 0, frame 0 shown, stopped.

#include <vector>

#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Image.h"
#include "platform/time/TimerService.h"

namespace mirel {

class GifCtrl : public Behaviour {
  MIREL_BEHAVIOUR(GifCtrl)
 public:
  std::vector<NodeRef> spriteName;
  int count = 0;
  int index = 0;
  Image* sprite = nullptr;
  bool isSpriteRenderer = false;
  float interval = 0.04f;
  float rateTime = 0;
  bool playOnlyOnce = false;
  bool PlayOnAwake = true;

  static void DeclareFields(Fields<GifCtrl> f) {
    f.Field("spriteName", &GifCtrl::spriteName)
        .Field("isSpriteRenderer", &GifCtrl::isSpriteRenderer)
        .Field("interval", &GifCtrl::interval)
        .Field("rateTime", &GifCtrl::rateTime)
        .Field("playOnlyOnce", &GifCtrl::playOnlyOnce)
        .Field("PlayOnAwake", &GifCtrl::PlayOnAwake);
  }

  void Play();
  bool Playing() const { return next_.Pending(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Step();
  void Show(int frame);
  TimerHandle next_;
};

}  // namespace mirel
