/*
 * Shows the one listed element whose position matches the index and hides the others.
 */
#include "reading/UI_NewsPanel.h"

#include "platform/scene/Node.h"

namespace mirel {

void UI_NewsPanel::Show(int index) {
  for (size_t i = 0; i < M_Contents.size(); ++i)
    if (Node* element = M_Contents[i].Get()) element->SetActive(static_cast<int>(i) == index);
}

}  // namespace mirel
