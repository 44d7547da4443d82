/*
 * Turns a weather result into what the widget shows. Start hands a callback to the weather source;
 * the callback maps the weather text to an index through a fixed table, and the index picks the
 * node in m_sps whose Image supplies the picture.
 */
#include "statusbar/UI_WeatherIcon.h"

#include <string_view>

#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "statusbar/GetWeather.h"

namespace mirel {

namespace {

struct WeatherRow {
  int index;
  std::string_view text;
};

// Several texts share one index, which is a position in m_sps, so the order of the nodes in the
// layout must match these numbers. Matching is on the whole text: "小雨-中雨" has its own row and
// gives 4, while "小雨" gives 3.
constexpr WeatherRow kWeatherTable[] = {
    {0, "晴"},
    {1, "多云"}, {1, "晴间多云"}, {1, "和风"}, {1, "微风"}, {1, "清风"},
    {2, "阴"}, {2, "少云"}, {2, "平静"}, {2, "有风"},
    {3, "小雨"}, {3, "雨"}, {3, "毛毛雨/细雨"},
    {4, "中雨"}, {4, "小雨-中雨"},
    {5, "大雨"}, {5, "暴雨"}, {5, "大暴雨"}, {5, "特大暴雨"}, {5, "强阵雨"}, {5, "强雷阵雨"}, {5, "极端降雨"},
    {5, "中雨-大雨"}, {5, "大雨-暴雨"}, {5, "暴雨-大暴雨"}, {5, "大暴雨-特大暴雨"},
    {6, "阵雨"},
    {7, "雷阵雨"}, {7, "雷阵雨并伴有冰雹"},
    {8, "小雪"}, {8, "冻雨"}, {8, "雨夹雪"}, {8, "阵雨夹雪"}, {8, "雨雪天气"}, {8, "小雪-中雪"},
    {9, "中雪"}, {9, "雪"}, {9, "阵雪"}, {9, "中雪-大雪"},
    {10, "大雪"}, {10, "暴雪"}, {10, "大雪-暴雪"},
};

}  // namespace

int UI_WeatherIcon::WeatherIndex(const std::string& weather) {
  if (weather.empty()) return -1;
  for (const auto& row : kWeatherTable)
    if (row.index >= 0 && row.text == weather) return row.index;
  return -1;
}

std::shared_ptr<const Picture> UI_WeatherIcon::GetSpriteByWeather(const std::string& w) const {
  const int i = WeatherIndex(w);
  // The layout may list fewer nodes than the table has indices; such a weather counts as having no
  // picture.
  if (i < 0 || i >= static_cast<int>(m_sps.size())) return nullptr;
  const Node* holder = m_sps[static_cast<size_t>(i)].Get();
  const Image* image = holder ? holder->GetComponent<Image>() : nullptr;
  return image ? image->sprite : nullptr;
}

void UI_WeatherIcon::Start() {
  GetWeather* source = GetWeather::Instance;
  if (!source) {
    Log::Error("weather widget: no weather source; the weather stays hidden");
    return;
  }
  // The source keeps the callback and may outlive this widget, so it gets a weak reference. If an
  // answer is already waiting, the callback runs inside SetReceiver.
  auto self = Weak<UI_WeatherIcon>(this);
  source->SetReceiver([self](const WeatherInfo& info) {
    if (UI_WeatherIcon* widget = self.Get()) widget->OnweatherCallBack(info);
  });
}

void UI_WeatherIcon::OnweatherCallBack(const WeatherInfo& info) {
  Log::Info("{}={}={}", info.city, info.weather, info.temperature);
  if (Image* image = icon.Get()) {
    auto picture = GetSpriteByWeather(info.weather);
    const int i = WeatherIndex(info.weather);
    image->GetNode().SetActive(picture != nullptr);
    if (picture) image->SetSprite(std::move(picture), "weather/" + std::to_string(i));
  }
  if (Text* t = cityName.Get()) t->text = info.city;
  if (Text* t = currentT.Get()) t->text = info.temperature + "<size=40>℃</size>";
  if (Text* t = hightT.Get()) t->text = info.weather;
  // Shown last, once the labels are filled.
  if (Node* c = content.Get()) c->SetActive(true);
}

}  // namespace mirel
