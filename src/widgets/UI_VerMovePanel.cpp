#include "widgets/UI_VerMovePanel.h"

#include <algorithm>

#include "core/PortalContext.h"
#include "input/MirelRaycaster.h"
#include "platform/scene/Node.h"

namespace mirel {

void UI_VerMovePanel::DeclareFields(Fields<UI_VerMovePanel> f) {
  f.Field("m_rect", &UI_VerMovePanel::m_rect).Field("maxY", &UI_VerMovePanel::maxY);
}

void UI_VerMovePanel::Awake() {
  if (!m_rect.Get()) m_rect = NodeRef(&GetNode());
}

float UI_VerMovePanel::MaxY() {
  if (maxY == -1) {
    const Node* rect = m_rect.Get() ? m_rect.Get() : &GetNode();
    maxY = std::max(0.0f, rect->LocalRect().height - static_cast<float>(MirelRaycaster::DisplayHight));
  }
  return maxY;
}

void UI_VerMovePanel::OnEnable() {
  if (Node* rect = m_rect.Get()) rect->anchoredPosition = {0, 0};
}

void UI_VerMovePanel::Update(float /*dt*/) {
  const float offset = MirelRaycaster::OffsetY;
  if (offset == 0) return;
  // The cursor is pushed past an edge only in cursor mode; a push left from before a switch to
  // focus mode moves nothing.
  const MirelRaycaster* raycaster = PortalOf(*this).raycaster;
  if (!raycaster || raycaster->IsLockScreen) return;
  if (Node* rect = m_rect.Get()) rect->anchoredPosition.y = std::clamp(rect->anchoredPosition.y + offset, 0.0f, MaxY());
}

}  // namespace mirel
