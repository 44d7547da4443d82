#include "core/Lodconfig.h"

#include <string>
#include <vector>

#include "core/AppDataPath.h"
#include "core/WholeNumber.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/scene/Image.h"

namespace mirel {

std::optional<Color> Lodconfig::ParseColor(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                       : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (parts.size() != 4) {
    Log::Error("Lodconfig: {} holds {} parts, not the four of \"r,g,b,a\"; colour unchanged",
               kFileName, parts.size());
    return std::nullopt;
  }
  float channel[4];
  for (size_t i = 0; i < 4; ++i) {
    const auto value = ParseWholeNumber(parts[i]);
    if (!value || *value < 0 || *value > 255) {
      Log::Error("Lodconfig: {}: part {} \"{}\" is not a whole number in 0..255; colour unchanged",
                 kFileName, i + 1, std::string(parts[i]));
      return std::nullopt;
    }
    channel[i] = static_cast<float>(*value) / 255.0f;
  }
  return Color(channel[0], channel[1], channel[2], channel[3]);
}

void Lodconfig::Start() {
  std::string text(kFallback);
  if (const DataFolder* folder = AppDataPath::Get()) {
    auto path = folder->Resolve(kFileName);
    auto read = path ? Files::ReadText(path.Value()) : FileResult<std::string>(FileError{path.Error()});
    if (read) {
      text = std::move(read).Value();
    } else {
      Log::Debug("Lodconfig: {}; opaque black", read.Error());
    }
  } else {
    Log::Error("Lodconfig: no data folder is set; opaque black");
  }
  auto* image = GetNode().GetComponent<Image>();
  if (!image) {
    Log::Error("Lodconfig: node \"{}\" has no Image to colour", GetNode().Name());
    return;
  }
  if (auto color = ParseColor(text)) image->color = *color;
}

}  // namespace mirel
