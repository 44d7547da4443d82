#pragma once
// Keeps a stored text that could not be read under a key of its own before anything overwrites
// the original, so that a damaged "FilmHistory" or "READKEY" is never lost for good.
//
//   if (!parsed) StoredTextAside::Keep(prefs, "FilmHistory", text);   // "FilmHistory.unreadable"
//
// The aside key is "<key>.unreadable"; when that already holds another text, "<key>.unreadable.2",
// ".3", … up to kMaxAside. The same text already kept is not kept twice. Each keeping is logged
// (the key, never the text: it may be long and is the user's).

#include <optional>
#include <string>

namespace mirel {

class PreferenceStore;

class StoredTextAside {
 public:
  static constexpr int kMaxAside = 20;

  // The key `text` now lies under (it may have been there already); nothing when it could not be
  // kept (no free key, or the store refused the write), which is logged.
  static std::optional<std::string> Keep(PreferenceStore& prefs, const std::string& key, const std::string& text);
  // The n-th aside key of `key` (n from 1).
  static std::string AsideKey(const std::string& key, int n);
};

}  // namespace mirel
