/*
 * Supplies a stable random identifier, replacing a stored text that fails the format check.
 */
#include "core/DeviceIdentity.h"

#include <algorithm>
#include <random>

#include <fmt/format.h>

#include "platform/log/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace mirel {

bool DeviceIdentity::IsIdentifier(const std::string& text) {
  return text.size() == 32 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string DeviceIdentity::Get(PreferenceStore& prefs) {
  std::string stored = prefs.GetString(kKey);
  if (IsIdentifier(stored)) return stored;
  std::random_device random;
  std::string id;
  // Four 32-bit draws of eight digits each make the 32 that IsIdentifier demands; the zero padding
  // keeps a small draw such as 0x1a at "0000001a".
  for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", static_cast<uint32_t>(random()));
  if (!prefs.SetString(kKey, id) || !prefs.Save()) {
    Log::Error("DeviceIdentity: the device identifier could not be stored; a new one is drawn next run");
  }
  return id;
}

}  // namespace mirel
