#pragma once
// The count-down label (the login form's "get code" button shows it): DoCount(count) shows
// "{count}s", then one second later "{count-1}s", ... "0s", and hides the label one second after
// "0s". A negative count hides it at once; hiding the label stops the count; a new DoCount
// restarts it.

#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Text.h"
#include "platform/time/TimerService.h"

namespace mirel {

class UI_CountDownImage : public Behaviour {
  MIREL_BEHAVIOUR(UI_CountDownImage)
 public:
  Ref<Text> mTex;
  int MaxTime = 60;
  int tempTime = 0;  // seconds left

  static void DeclareFields(Fields<UI_CountDownImage> f) {
    f.Field("mTex", &UI_CountDownImage::mTex).Field("MaxTime", &UI_CountDownImage::MaxTime);
  }

  void DoCount(int count);
  // The label is showing (the count runs).
  bool Counting() const;

  void OnDisable() override;

 private:
  void Tick();
  TimerHandle next_;
};

}  // namespace mirel
