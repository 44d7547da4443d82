#pragma once
// A control for the input tests that writes each pointer notification it gets, with its node's
// name ("enter A", "click A", "down A" …), into a shared list.

#include <string>
#include <vector>

#include "input/BasePointerHandler.h"
#include "input/IPointerPressHandler.h"

namespace mirel {

struct Recorder : BasePointerHandler, IPointerPressHandler {
  std::vector<std::string>* calls = nullptr;
  void Note(const char* what) { calls->push_back(std::string(what) + " " + GetNode().Name()); }
  void OnPointerEnter(Vec2) override { Note("enter"); }
  void OnPointerExit(Vec2) override { Note("exit"); }
  void OnPointerClick(Vec2) override { Note("click"); }
  void OnPointerDown(Vec2) override { Note("down"); }
  void OnPointerUp(Vec2) override { Note("up"); }
};

}  // namespace mirel
