#pragma once
// A frame player that loads its frames from a picture folder (`spritePath`, e.g. "ui/gif/bubble":
// every picture of the folder in name order) and shows them one after another on its own image.
//
//   Playing: show frame `index`, wait m_Interval, advance; after the last frame, with `loop` show
//   frame 0, wait rateTime and play again; without it stop on the last frame.
//   Visible with AutoPlay: starts playing. Hidden: back to frame 0, stopped. Init() shows frame 0.
//
// Frames are read through FrameLoader (set by the application to its picture folders; tests set
// their own); with none, or an empty folder, the player shows nothing and says so once.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Image.h"
#include "platform/time/TimerService.h"

namespace mirel {

class Picture;
using FramePictures = std::vector<std::shared_ptr<const Picture>>;

class GifHelper : public Behaviour {
  MIREL_BEHAVIOUR(GifHelper)
 public:
  // The pictures of a folder, in the folder's (name) order.
  static inline std::function<FramePictures(const std::string& folder)> FrameLoader;

  std::string spritePath;
  FramePictures m_sprites;
  bool loaded = false;
  int count = 0;
  int index = 0;
  Image* m_Image = nullptr;
  float m_Interval = 0.04f;
  float rateTime = 0;
  bool loop = true;
  bool AutoPlay = true;

  static void DeclareFields(Fields<GifHelper> f) {
    f.Field("spritePath", &GifHelper::spritePath)
        .Field("m_Interval", &GifHelper::m_Interval)
        .Field("rateTime", &GifHelper::rateTime)
        .Field("loop", &GifHelper::loop)
        .Field("AutoPlay", &GifHelper::AutoPlay);
  }

  void Init();
  void DoPlay(float interval);
  bool Playing() const { return next_.Pending(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Play();
  void Show(int frame);
  TimerHandle next_;
};

}  // namespace mirel
