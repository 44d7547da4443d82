#pragma once
// A notice that lies over the pages while the portal waits for its server: a translucent slate
// band with one bright centred line. The login retry and the home request retry each show one.

#include <string>

#include "platform/math/Vector.h"

namespace mirel {

class Node;

struct NoticeBandLook {
  Vec2 position;  // from the middle of the parent
  Vec2 size;
  int fontSize = 36;
};

// Makes the band as a child of `parent`, active; the caller shows, hides and keeps it.
Node* MakeNoticeBand(Node& parent, std::string name, const NoticeBandLook& look, const std::string& text);

}  // namespace mirel
