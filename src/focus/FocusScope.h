#pragma once
// A dialog or an overlay takes the focus for a while: opening a scope keeps everything the page's
// focus manager had (rows, jump table or title rows, position) and hands it the dialog's layout;
// closing the scope puts all of it back, so the highlight returns exactly where it was. Scopes
// nest (each keeps what was there when it opened); destroying an open scope closes it. Both the
// grid manager (TouchMove) and the panel manager (Touch_Full) take scopes.
//
//   exitScope_ = FocusScope::Open(*touchMove, FocusLayoutFrom(exitRows, exitStart.Get(), ""));
//   ...
//   exitScope_.Close();   // the page's rows and focus are back

#include <functional>

#include "focus/Touch_Full.h"
#include "focus/TouchMove.h"

namespace mirel {

class FocusScope {
 public:
  FocusScope() = default;
  ~FocusScope() { Close(); }
  FocusScope(FocusScope&& other) noexcept;
  FocusScope& operator=(FocusScope&& other) noexcept;
  FocusScope(const FocusScope&) = delete;
  FocusScope& operator=(const FocusScope&) = delete;

  static FocusScope Open(TouchMove& manager, const FocusLayout& layout);
  static FocusScope Open(Touch_Full& manager, const FocusLayout& layout);

  // Gives the manager back what it had when the scope opened (once; later calls do nothing). A
  // manager destroyed meanwhile is left alone.
  void Close();
  bool IsOpen() const { return open_; }
  // What a grid manager had when the scope opened (the page's rows while a dialog shows); empty
  // for a scope of the panel manager.
  const TouchMove::FocusState& Saved() const { return saved_; }

 private:
  Weak<TouchBase> manager_;
  TouchMove::FocusState saved_;
  std::function<void(TouchBase&)> restore_;
  bool open_ = false;
};

}  // namespace mirel
