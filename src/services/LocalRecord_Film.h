#pragma once
// The resume point of one film on this device: which episode, and how far into it. Kept by
// UserRecordCtrl under the preference key "FilmHistory".

#include <memory>
#include <string>

namespace mirel {

struct LocalRecord_Film {
  std::string id;           // the film's Data_Film::recordId
  int contentIndex = 0;     // episode position, counting from 0
  std::string contentName;  // episode name
  std::string process;      // played fraction of that episode, 0..1, as decimal text
};

using LocalRecord_FilmPtr = std::shared_ptr<LocalRecord_Film>;

}  // namespace mirel
