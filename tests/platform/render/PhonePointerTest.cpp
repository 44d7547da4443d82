/*
 * Sends hand-made SDL mouse, key and window events to a PhonePointer and checks the single finger
 * and the back key it derives from them. SDL counts y down from the top and the phone counts it up
 * from the bottom, so on a screen 200 pixels high window y becomes 199 - y. Some tests read the
 * pointer directly; others add it as a source to an Input, whose BeginFrame turns the finger's
 * state into touch phases. Events therefore have to be sent before the BeginFrame that should see
 * them.
 */
#include "platform/render/PhonePointer.h"

#include <gtest/gtest.h>

#include "platform/input/Input.h"

namespace mirel {
namespace {

// The default window 7 is the one the pointers here are created for, so passing another id makes
// an event they must ignore.
SDL_Event Button(Uint32 type, int x, int y, Uint32 window = 7, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.windowID = window;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event Motion(int x, int y, Uint32 window = 7) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = window;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// Sets no window id, and the tests expect the back keys to count all the same.
SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

TEST(PhonePointer, PressDragReleaseIsTheFingerInPhonePixelsFromTheBottomLeft) {
  // The window shows the 1080 x 2340 phone at half size.
  PhonePointer pointer(7, {1080, 2340}, [](Vec2 w) { return w * 2.0f; });
  EXPECT_FALSE(pointer.Finger().down);
  EXPECT_FALSE(pointer.HandleEvent(Motion(10, 10))) << "hovering is not touching";

  pointer.HandleEvent(Button(SDL_MOUSEBUTTONDOWN, 100, 1000));
  EXPECT_TRUE(pointer.Finger().down);
  // The window point (100, 1000) doubles to (200, 2000). Rows count from 0, so the flip subtracts
  // from 2339 and not 2340, giving y = 339.
  EXPECT_EQ(pointer.Finger().position, Vec2(200, 2339 - 2000));

  pointer.HandleEvent(Motion(150, 900));
  EXPECT_EQ(pointer.Finger().position, Vec2(300, 2339 - 1800));
  EXPECT_TRUE(pointer.Finger().down) << "holding still or moving, the finger stays down";

  pointer.HandleEvent(Button(SDL_MOUSEBUTTONUP, 160, 890));
  EXPECT_FALSE(pointer.Finger().down);
  EXPECT_EQ(pointer.Finger().position, Vec2(320, 2339 - 1780)) << "the lift point is kept";
  auto edges = pointer.TakeEdges();
  EXPECT_EQ(edges.presses, 1);
  EXPECT_EQ(edges.releases, 1);
  // Taking the edges also resets them, so one press is not reported twice.
  EXPECT_EQ(pointer.TakeEdges().presses, 0);
}

TEST(PhonePointer, IgnoresOtherWindowsOtherButtonsAndClampsToTheScreen) {
  // Without a mapping function, window positions are used as phone pixels unchanged.
  PhonePointer pointer(7, {100, 200});
  EXPECT_FALSE(pointer.HandleEvent(Button(SDL_MOUSEBUTTONDOWN, 5, 5, 3)));
  EXPECT_FALSE(pointer.HandleEvent(Button(SDL_MOUSEBUTTONDOWN, 5, 5, 7, SDL_BUTTON_RIGHT)));
  EXPECT_FALSE(pointer.Finger().down);
  pointer.HandleEvent(Button(SDL_MOUSEBUTTONDOWN, 50, 50));
  pointer.HandleEvent(Motion(-40, 500));  // dragged out of the window
  // x = -40 clamps to 0, and y = 500 clamps to the bottom row 199, which flips to 0.
  EXPECT_EQ(pointer.Finger().position, Vec2(0, 0));
  EXPECT_FALSE(pointer.HandleEvent(Button(SDL_MOUSEBUTTONUP, 5, 5, 3))) << "another window's release";
  EXPECT_TRUE(pointer.Finger().down);
}

TEST(PhonePointer, LosingFocusLiftsTheFinger) {
  PhonePointer pointer(7, {100, 200});
  pointer.HandleEvent(Button(SDL_MOUSEBUTTONDOWN, 50, 50));
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = 7;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  pointer.HandleEvent(e);
  EXPECT_FALSE(pointer.Finger().down);
  // The lift counts as a release although no button-up event came.
  EXPECT_EQ(pointer.TakeEdges().releases, 1);
}

TEST(PhonePointer, EscapeAndBackspaceAreTheBackKeyOncePerPress) {
  PhonePointer pointer(7, {100, 200});
  EXPECT_FALSE(pointer.TakeBack());
  pointer.HandleEvent(Key(SDLK_ESCAPE));
  pointer.HandleEvent(Key(SDLK_ESCAPE, 1));  // key repeat: still one press
  pointer.HandleEvent(Key(SDLK_BACKSPACE));
  EXPECT_FALSE(pointer.HandleEvent(Key(SDLK_a)));
  EXPECT_TRUE(pointer.TakeBack());
  // Presses are counted, not merged: Escape and Backspace give two, the repeat adds none, and the
  // third call finds nothing left.
  EXPECT_TRUE(pointer.TakeBack());
  EXPECT_FALSE(pointer.TakeBack());
}

TEST(PhonePointer, FeedsTheInputModelTouchesThatBeginMoveStayAndEnd) {
  PhonePointer pointer(7, {100, 200});
  Input input;
  input.AddSource(&pointer);
  pointer.HandleEvent(Button(SDL_MOUSEBUTTONDOWN, 10, 190));
  input.BeginFrame(1 / 60.0f);
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  // Window y 190 is phone y 199 - 190 = 9.
  EXPECT_EQ(input.GetTouch(0).position, Vec2(10, 9));
  // The same finger also shows up as mouse button 0.
  EXPECT_TRUE(input.GetMouseButtonDown(0));

  pointer.HandleEvent(Motion(30, 170));
  input.BeginFrame(1 / 60.0f);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  // Window y falls from 190 to 170, so phone y rises from 9 to 29 and the delta is positive on
  // both axes.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(20, 20));

  input.BeginFrame(1 / 60.0f);  // the button held, the mouse still
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

  pointer.HandleEvent(Button(SDL_MOUSEBUTTONUP, 30, 170));
  pointer.HandleEvent(Key(SDLK_BACKSPACE));
  input.BeginFrame(1 / 60.0f);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_TRUE(input.BackPressed());
  // The input was given the pointer's address, so the source is taken out before the two locals go
  // away.
  input.RemoveSource(&pointer);
}

TEST(PhonePointer, LosingFocusCancelsTheTouchInsteadOfClicking) {
  PhonePointer pointer(7, {100, 200});
  Input input;
  input.AddSource(&pointer);
  pointer.HandleEvent(Button(SDL_MOUSEBUTTONDOWN, 50, 50));
  input.BeginFrame(0.016f);
  // The frame before this has already reported the touch as begun. Lifting now must end it as
  // Canceled rather than Ended, so that it does not count as a click.
  pointer.Lift();
  input.BeginFrame(0.016f);
  // The touch is still listed in the frame in which it ends.
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
  input.RemoveSource(&pointer);
}

}  // namespace
}  // namespace mirel
