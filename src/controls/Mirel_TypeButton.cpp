/*
 * Labels a category button and sizes its element; the three init methods differ only in the size
 * they pass to Show.
 */
#include "controls/Mirel_TypeButton.h"

namespace mirel {

// Counts lead bytes without checking that the text is valid UTF-8: the two bytes of "é" give 1, a
// four-byte emoji 2.
int Mirel_TypeButton::Utf16Length(const std::string& utf8) {
  int units = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    units += c >= 0xF0 ? 2 : 1;        // four-byte sequences need a surrogate pair
  }
  return units;
}

void Mirel_TypeButton::Show(const std::string& info, float width, float height) {
  if (Text* label = M_TexName.Get()) label->text = info;
  GetNode().SetSizeWithCurrentAnchors(0, width);
  GetNode().SetSizeWithCurrentAnchors(1, height);
}

void Mirel_TypeButton::Init(const std::string& info) {
  // The two characters of "电影" give 20 * 2 + 75 = 115.
  Show(info, 20.0f * static_cast<float>(Utf16Length(info)) + 75.0f, 60.0f);
}

void Mirel_TypeButton::OverrideInit(const std::string& info) { Show(info, 236, 125); }

void Mirel_TypeButton::OverrideInitKtv(const std::string& info) { Show(info, 266, 110); }

}  // namespace mirel
