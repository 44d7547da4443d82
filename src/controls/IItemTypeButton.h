#pragma once
// What a button asks of the category button that may sit beside it on the same element (the
// category list page's type button implements it): light up and dim with the button's focus.

namespace mirel {

class IItemTypeButton {
 public:
  virtual ~IItemTypeButton() = default;
  virtual void OnEnterObj() = 0;
  virtual void OnExitobj() = 0;
};

}  // namespace mirel
