/*
 * Sends one notification to a node in two passes: the first collects the components that can take
 * it, the second calls them in component order. The split keeps the index loop clear of changes
 * the receivers make.
 */
#include "input/PointerDispatch.h"

#include <memory>
#include <vector>

#include "input/IMirelPointerHandler.h"
#include "input/IPointerPressHandler.h"
#include "platform/scene/Node.h"

namespace mirel {

int SendPointer(Node& node, PointerNotification what, Vec2 v2) {
  // Strong references: a receiver may destroy components while the others wait their turn.
  std::vector<std::shared_ptr<Behaviour>> receivers;
  for (int i = 0; i < node.ComponentCount(); ++i) {
    Behaviour* b = node.Component(i);
    // These tests are made only while collecting, so a receiver disabled by an earlier one in the
    // same delivery is still called.
    if (!b || !b->Enabled() || b->DestroyMarked()) continue;
    const bool press = what == PointerNotification::Down || what == PointerNotification::Up;
    const bool takes = press ? dynamic_cast<IPointerPressHandler*>(b) != nullptr
                             : dynamic_cast<IMirelPointerHandler*>(b) != nullptr;
    if (takes) receivers.push_back(b->shared_from_this());
  }
  // The casts below cannot give null, because collecting tested the same interface for the same
  // notification.
  for (const auto& b : receivers) {
    switch (what) {
      case PointerNotification::Enter: dynamic_cast<IMirelPointerHandler*>(b.get())->OnPointerEnter(v2); break;
      case PointerNotification::Exit: dynamic_cast<IMirelPointerHandler*>(b.get())->OnPointerExit(v2); break;
      case PointerNotification::Click: dynamic_cast<IMirelPointerHandler*>(b.get())->OnPointerClick(v2); break;
      case PointerNotification::Down: dynamic_cast<IPointerPressHandler*>(b.get())->OnPointerDown(v2); break;
      case PointerNotification::Up: dynamic_cast<IPointerPressHandler*>(b.get())->OnPointerUp(v2); break;
    }
  }
  return static_cast<int>(receivers.size());
}

}  // namespace mirel
