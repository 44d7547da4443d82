/*
 * Saves an unreadable text under the first free aside key, trying AsideKey's names from 1 upwards.
 * Running past kMaxAside with neither a free key nor a match ends in the same logged failure as a
 * refused write.
 */
#include "services/StoredTextAside.h"

#include <fmt/format.h>

#include "platform/log/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace mirel {

std::string StoredTextAside::AsideKey(const std::string& key, int n) {
  return n <= 1 ? key + ".unreadable" : fmt::format("{}.unreadable.{}", key, n);
}

std::optional<std::string> StoredTextAside::Keep(PreferenceStore& prefs, const std::string& key,
                                                 const std::string& text) {
  for (int n = 1; n <= kMaxAside; ++n) {
    const std::string aside = AsideKey(key, n);
    if (prefs.HasKey(aside)) {
      if (prefs.GetString(aside) == text) return aside;  // kept at an earlier start
      continue;
    }
    // A refused write ends the search at once; later keys are not tried.
    if (!prefs.SetString(aside, text) || !prefs.Save()) break;
    Log::Error("the stored {} could not be read; its text ({} bytes) is kept under {}", key, text.size(), aside);
    return aside;
  }
  Log::Error("the stored {} could not be read and could not be kept aside", key);
  return std::nullopt;
}

}  // namespace mirel
