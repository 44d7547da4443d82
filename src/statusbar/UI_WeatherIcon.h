#pragma once
// The weather widget of the status bar: the weather picture, the city, the temperature and the
// weather text. When it starts it registers with the weather source (GetWeather::Instance) as
// its receiver; until a result arrives `content` stays hidden, so a failed lookup shows nothing
// rather than an empty frame.
//
// m_sps are the eleven weather pictures (indices 0-10), given in the layout as nodes that each
// hold their picture on an Image. A weather text that has no picture hides the icon; the city,
// the temperature and the text still show.

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "statusbar/WeatherInfo.h"

namespace mirel {

class Picture;

class UI_WeatherIcon : public Behaviour {
  MIREL_BEHAVIOUR(UI_WeatherIcon)
 public:
  Ref<Image> icon;
  Ref<Text> cityName;
  Ref<Text> currentT;
  Ref<Text> lowT;
  Ref<Text> hightT;
  std::vector<NodeRef> m_sps;
  NodeRef content;  // shown once the first result arrived

  static void DeclareFields(Fields<UI_WeatherIcon> f) {
    f.Field("icon", &UI_WeatherIcon::icon)
        .Field("cityName", &UI_WeatherIcon::cityName)
        .Field("currentT", &UI_WeatherIcon::currentT)
        .Field("lowT", &UI_WeatherIcon::lowT)
        .Field("hightT", &UI_WeatherIcon::hightT)
        .Field("m_sps", &UI_WeatherIcon::m_sps)
        .Field("content", &UI_WeatherIcon::content);
  }

  // The picture index of a weather text (exact match), or -1 when it has none.
  static int WeatherIndex(const std::string& weather);
  // The picture for the text, or null.
  std::shared_ptr<const Picture> GetSpriteByWeather(const std::string& w) const;
  void OnweatherCallBack(const WeatherInfo& info);

  void Start() override;
};

}  // namespace mirel
