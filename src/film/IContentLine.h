#pragma once
// Implemented by a content line of a category page (a row of tiles filled from a reply): tells
// the recommendation focus build whether its items have been made yet. A rebuild that meets a
// line without visible controls waits for it while ItemsMade() is false.

namespace mirel {

class IContentLine {
 public:
  virtual ~IContentLine() = default;
  virtual bool ItemsMade() const = 0;
};

}  // namespace mirel
