#pragma once
// The portal against the reference server for the film area's pages: started, logged in, the
// home page shown; then a page of the table opened on top by the test, with helpers to swipe,
// step and read the focused tile.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "PortalServerFixture.h"
#include "app/PortalApp.h"
#include "core/CallBackMgr.h"
#include "core/MsgKey.h"
#include "focus/Touch_Full.h"
#include "home/UI_MainPanel.h"
#include "platform/log/Log.h"
#include "shell/PageWait.h"
#include "shell/UIManager.h"

namespace mirel {

class FilmPortalFixture : public PortalServerFixture {
 protected:
  void Configure(ServerSettings& settings) override { settings.testFaults = TestFaults::On; }
  // Makes `path` answer with `fault` ("500", "malformed", ...) until the test ends.
  void Fault(const std::string& path, const std::string& fault, int delayMs = 0) {
    auto res = Client().Post("/test/faults",
                             R"({"path":")" + path + R"(","fault":")" + fault + R"(","delayMs":)" + std::to_string(delayMs) + "}",
                             "application/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
  }

  void SetUp() override {
    PortalServerFixture::SetUp();
    app_ = std::make_unique<PortalApp>(engine_, PortalFolder(), Options());
    ASSERT_TRUE(StepUntil(engine_, [&] { return app_->Parts().home && app_->Parts().home->IsEnter; }))
        << "the home page shows after the login";
  }
  void TearDown() override {
    app_.reset();
    PortalServerFixture::TearDown();
  }

  UIManager& Manager() { return *app_->Parts().manager; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(1.0f / 60);
  }
  // Steps until `done`, with real time for the network (bounded in real seconds).
  bool Until(const std::function<bool()>& done) { return StepUntil(engine_, done); }
  // Steps until nothing is in flight for the portal and the page's focus is built.
  bool Settle(const Touch_Full& touch) {
    std::string pending;
    return Until([&] { return app_->Idle(pending) && touch.isInitSucceed; }) && (Frames(12), true);
  }
  void Swipe(int x, int y) {
    if (x) MsgKey::Send(engine_.Bus(), MsgKey::TouchX, x);
    if (y) MsgKey::Send(engine_.Bus(), MsgKey::TouchY, y);
    Frames(2);
  }
  // What the page says about its content: the failure line while it shows, kSpinner while the
  // spinner turns, else its status line while that shows, else "".
  static inline const std::string kSpinner = "<spinner>";
  static std::string StatusOf(UI_BasePanel& page, const Text* line) {
    if (page.FailureShown()) return page.Wait().FailureLine();
    if (page.Waiting()) return kSpinner;
    return line && line->GetNode().ActiveInHierarchy() ? line->text : "";
  }
  static std::string Focused(const Touch_Full& touch) {
    BasePointerHandler* c = ControlAt(touch.mirel_Button, touch.pos);
    return c ? c->GetNode().Name() : "-";
  }

  Engine engine_;
  LogCapture log_;
  std::unique_ptr<PortalApp> app_;
};

}  // namespace mirel
