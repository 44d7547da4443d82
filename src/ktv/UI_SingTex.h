#pragma once
// One line slot of the fixed-timing lyric display: two texts that always hold the same line (the
// sung colour over the unsung one) and a mask whose fill reveals the sung part.
//
//   slot->SetInfo("第一行", 3.5f, [] { next(); });
//   slot->StartDoStr();   // the fill runs to 1 over 3.5 s, then the callback

#include <functional>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "platform/tween/Tween.h"

namespace mirel {

class UI_SingTex : public Behaviour {
  MIREL_BEHAVIOUR(UI_SingTex)

 public:
  Ref<Text> tex1, tex2;
  Ref<Image> mask;
  float mDuration = 0;
  std::function<void()> mcallback;

  static void DeclareFields(Fields<UI_SingTex> f) {
    f.Field("tex1", &UI_SingTex::tex1).Field("tex2", &UI_SingTex::tex2).Field("mask", &UI_SingTex::mask);
  }

  // Fill 0, both texts `str`; the duration and callback kept for StartDoStr.
  void SetInfo(const std::string& str, float duration, std::function<void()> callback);
  // Empties both texts.
  void SetNull();
  // Animates the fill from where it is to 1 over mDuration s, then calls the stored callback.
  void StartDoStr();

 private:
  Tween fill_;
};

}  // namespace mirel
