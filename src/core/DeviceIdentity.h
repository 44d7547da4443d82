#pragma once
// The device's unique identifier, as the content server's usage statistics count devices: 32
// lower-case hex digits drawn at random on the first run and kept in the preference store
// ("DeviceId"), so it stays the same across runs and says nothing about the machine itself.

#include <string>

namespace mirel {

class PreferenceStore;

class DeviceIdentity {
 public:
  static inline const std::string kKey = "DeviceId";

  // The stored identifier, or a new one (stored) when there is none or the stored text is not one.
  static std::string Get(PreferenceStore& prefs);
  static bool IsIdentifier(const std::string& text);
};

}  // namespace mirel
