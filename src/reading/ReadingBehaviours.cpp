#include "reading/ReadingBehaviours.h"

#include "film/FilmDetailBehaviours.h"
#include "platform/scene/BehaviourRegistry.h"
#include "reading/UI_NewsPanel.h"
#include "reading/UI_ReadContentPanel.h"
#include "reading/UI_ReadItemListPanel.h"
#include "reading/UI_ReadPanel.h"
#include "widgets/WidgetBehaviours.h"

namespace mirel {

void RegisterReadingBehaviours() {
  // The chapter buttons and the star dialog are the film detail page's own.
  RegisterFilmDetailBehaviours();
  RegisterWidgetBehaviours();
  BehaviourRegistry::Register<UI_ReadItemListPanel>();
  BehaviourRegistry::Register<UI_ReadContentPanel>();
  BehaviourRegistry::Register<UI_ReadPanel>();
  BehaviourRegistry::Register<UI_NewsPanel>();
}

}  // namespace mirel
