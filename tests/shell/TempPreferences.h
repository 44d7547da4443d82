#pragma once
// A preference store in a temporary folder of its own, removed with the object.

#include <memory>

#include "platform/prefs/PreferenceStore.h"
#include "support/TempFolder.h"

namespace mirel::testing {

class TempPreferences {
 public:
  TempPreferences() { store = PreferenceStore::Open(folder_.Path() / "p.db").store; }
  ~TempPreferences() { store.reset(); }  // closed before its folder goes
  TempPreferences(const TempPreferences&) = delete;
  TempPreferences& operator=(const TempPreferences&) = delete;

 private:
  TempFolder folder_;  // declared first: it outlives the store

 public:
  std::unique_ptr<PreferenceStore> store;
};

}  // namespace mirel::testing
