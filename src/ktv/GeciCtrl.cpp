/*
 * Steps through the lyric lines with a chain of one-shot timers, each RunLine call scheduling the
 * next. step_ holds the pending timer, so cancelling it stops the whole chain.
 */
#include "ktv/GeciCtrl.h"

#include "platform/scene/Node.h"

namespace mirel {

void GeciCtrl::OnEnable() {
  if (Node* node = geci.Get()) node->SetActive(true);
}

void GeciCtrl::OnDisable() {
  step_.Cancel();
  if (Node* node = geci.Get()) node->SetActive(false);
}

float GeciCtrl::At(const std::vector<float>& list, int i) const {
  // A line without a listed time counts as 0 seconds.
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : 0.0f;
}

void GeciCtrl::SetGeci(int index) {
  m_Index = index;
  for (size_t k = 0; k < M_Tex.size(); ++k) {
    UI_SingTex* slot = M_Tex[k].Get();
    if (!slot) continue;
    const size_t line = static_cast<size_t>(index) + k;
    if (index >= 0 && line < list_Geci.size()) {
      slot->SetInfo(list_Geci[line], At(jiange, static_cast<int>(line)), {});
    } else {
      slot->SetNull();
    }
  }
}

void GeciCtrl::IE_doGeci() {
  // A second start would otherwise leave two chains running.
  step_.Cancel();
  SetGeci(0);
  TimerService* timers = Services().timers;
  if (!timers) return;
  step_ = timers->After(Owner(), kFirstWait, [this] { RunLine(0); });
}

void GeciCtrl::RunLine(int line) {
  if (line < 0 || static_cast<size_t>(line) >= list_Geci.size()) return;
  SetGeci(line);
  if (!M_Tex.empty())
    if (UI_SingTex* slot = M_Tex[0].Get()) slot->StartDoStr();
  TimerService* timers = Services().timers;
  if (!timers) return;
  // A wipe of 3 s and a pause of 1.5 s bring the next line after 4.5 s; past the last line RunLine
  // returns without a new timer.
  step_ = timers->After(Owner(), At(jiange, line) + At(jiange1, line), [this, line] { RunLine(line + 1); });
}

}  // namespace mirel
