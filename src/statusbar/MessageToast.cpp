/*
 * Shows and hides the toast panel, with a single timer handle deciding when it goes away. Hide
 * also clears the text, so ShownText is empty after it.
 */
#include "statusbar/MessageToast.h"

#include "platform/log/Log.h"
#include "platform/scene/Node.h"

namespace mirel {

namespace {
// ShownText returns a reference, so the empty result needs an object that outlives the call.
const std::string kNoText;
}

bool MessageToast::Visible() const {
  const Node* p = panel.Get();
  return p && p->ActiveSelf();
}

const std::string& MessageToast::ShownText() const {
  const mirel::Text* t = Message.Get();
  return t ? t->text : kNoText;
}

void MessageToast::Show(const std::string& message) {
  Node* p = panel.Get();
  if (!p) {
    Log::Error("message toast: no panel to show \"{}\" on", message);
    return;
  }
  if (mirel::Text* t = Message.Get()) t->text = message;
  p->SetAsLastSibling();
  if (p->Parent()) p->Parent()->SetAsLastSibling();  // above the pages and overlays of the stage
  const bool wasVisible = p->ActiveSelf();
  p->SetActive(true);
  // Shown at 0 s and again at 2 s, the toast still hides at 3 s.
  if (wasVisible && hide_.Pending()) return;
  if (TimerService* timers = HasScene() ? Services().timers : nullptr) {
    hide_ = timers->After(Owner(), kShowSeconds, [this] { Hide(); });
  }
}

void MessageToast::Hide() {
  if (Node* p = panel.Get()) p->SetActive(false);
  if (mirel::Text* t = Message.Get()) t->text.clear();
}

void MessageToast::OnDisable() {
  hide_.Cancel();
  Hide();
}

}  // namespace mirel
