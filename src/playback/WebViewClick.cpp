/*
 * Passes a click on to the web page as a press and a release at the same point. That point comes
 * from the raycaster's shared cursor position; `v2` is only handed to the base handler.
 */
#include "playback/WebViewClick.h"

#include "core/PortalContext.h"
#include "input/MirelRaycaster.h"
#include "platform/media/MediaDevices.h"

namespace mirel {

void WebViewClick::OnPointerClick(Vec2 v2) {
  float x = 0;
  float y = 0;
  WebView::FromGlassesPoint(MirelRaycaster::PointPos.x, MirelRaycaster::PointPos.y, x, y);
  WebView* web = PortalOf(*this).media && PortalOf(*this).media->HasWeb() ? &PortalOf(*this).media->Web() : nullptr;
  // Each hook replaces the web view for its own half of the click.
  if (pointerDown) pointerDown(x, y);
  else if (web) web->PointerDown(x, y);
  if (pointerUp) pointerUp(x, y);
  else if (web) web->PointerUp(x, y);
  BasePointerHandler::OnPointerClick(v2);
}

}  // namespace mirel
