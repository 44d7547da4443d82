#pragma once
// The error page with a download offer (page id "error_page"): routing's ShowError opens it with
// a message and a download action (an app that is not installed: open its download address in
// the browser and end the portal).
//
//   Init(info, call): the message shown and the action kept (the next Init replaces both).
//   Entering: the base zoom, drawn above its siblings; one frame later the download button gets
//   the pointer enter, so the highlight starts on it.
//   While shown a tap ("TouchClick") clicks the button, in focus mode only; in cursor mode the
//   cursor clicks the button itself. The button's click runs DownLoadClick.
//   Hidden: it stops listening and broadcasts "ErrorPanel" (the app detail page reacts).

#include <functional>
#include <string>

#include "input/BasePointerHandler.h"
#include "platform/scene/Text.h"
#include "shell/RouteTargets.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

class UI_ErrorPanel : public UI_BasePanel, public ErrorPageTarget {
  MIREL_BEHAVIOUR(UI_ErrorPanel)
 public:
  Ref<Text> m_tex;
  std::function<void()> ClickDownload;
  Ref<BasePointerHandler> btn;

  static void DeclareFields(Fields<UI_ErrorPanel> f) {
    UI_BasePanel::DeclareFields(f);
    f.Field("m_tex", &UI_ErrorPanel::m_tex).Field("btn", &UI_ErrorPanel::btn);
  }

  void Init(const std::string& info, std::function<void()> call) override;
  void DownLoadClick();
  void OnEnter() override;
  void OnExit() override;

  void Start() override;
  void OnDestroy() override;

 private:
  void OnTouchClick();
  void StopListening();
  bool listening_ = false;
};

}  // namespace mirel
