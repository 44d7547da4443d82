#pragma once
// A panel with a draggable handle (the video progress bar): told when the handle is taken and
// when it is let go.

namespace mirel {

class ISlideDragTarget {
 public:
  virtual ~ISlideDragTarget() = default;
  virtual void OnDragStart() = 0;
  virtual void OnDragEnd() = 0;
};

}  // namespace mirel
