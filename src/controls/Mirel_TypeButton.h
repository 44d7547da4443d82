#pragma once
// A category button: a Mirel_Button with a label, sized to its label in the category rows or to
// the fixed tiles of the kind rows.

#include <string>

#include "controls/Mirel_Button.h"
#include "platform/scene/Text.h"

namespace mirel {

class Mirel_TypeButton : public Mirel_Button {
  MIREL_BEHAVIOUR(Mirel_TypeButton)
 public:
  Ref<Text> M_TexName;

  static void DeclareFields(Fields<Mirel_TypeButton> f) {
    Mirel_Button::DeclareFields(f);
    f.Field("M_TexName", &Mirel_TypeButton::M_TexName);
  }

  // Label `info`; width 20 per UTF-16 code unit of the label plus 75, height 60.
  void Init(const std::string& info);
  // Label `info`; 236 by 125.
  void OverrideInit(const std::string& info);
  // Label `info`; 266 by 110 (the karaoke rows).
  void OverrideInitKtv(const std::string& info);

  // UTF-16 code units of a UTF-8 text (characters beyond the basic plane count two).
  static int Utf16Length(const std::string& utf8);

 private:
  void Show(const std::string& info, float width, float height);
};

}  // namespace mirel
