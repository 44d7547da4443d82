#pragma once
// What a button asks of the category button that may sit beside it on the same element (the
// category list page's type button implements it): light up and dim with the button's focus.

namespace mirel {

class IItemTypeButton {
 public:
  virtual ~IItemTypeButton() = default;
  virtual void OnEnterObj() = 0;
  virtual void OnExitobj() = 0;
  // True when this companion draws the focus look itself (a filter chip's ring), so that the
  // button's own highlight element is only its selected look; FocusLookShown then tells whether
  // the ring shows.
  virtual bool OwnsFocusLook() const { return false; }
  virtual bool FocusLookShown() const { return false; }
};

}  // namespace mirel
