/*
 * Fills a list item from a JSON element in one of two forms. The recommendation form needs every
 * member it reads, while the catalogue form tolerates gaps in its last three.
 */
#include "services/BaseAsset.h"

#include "platform/json/JsonFields.h"

namespace mirel {

BaseAsset::BaseAsset(const JsonValue& item) {
  id = JsonFields::StrictInt(item, "id");
  categoryId = JsonFields::SafeText(item, "categoryId");
  location = JsonFields::SafeInt(item, "location");
  name = JsonFields::SafeText(item, "name");
  imgUrl = JsonFields::SafeText(item, "imgUrl");
  contentId = JsonFields::SafeText(item, "contentId");
  contentName = JsonFields::SafeText(item, "contentName");
  categoryName = JsonFields::SafeText(item, "categoryName");
}

BaseAsset::BaseAsset(const JsonValue& item, ListPicture picture) {
  id = JsonFields::StrictInt(item, "id");
  name = JsonFields::SafeText(item, "name");
  imgUrl = JsonFields::SafeText(item, picture == ListPicture::Poster ? "posterUrl" : "coverUrl");
  // Must follow the read of id: an item with id 57 gets contentId "57".
  contentId = std::to_string(id);
  // Older catalogue entries lack these members; the item is shown without them.
  try {
    // If "categoryIds" is the one that fails, categoryName is already set while categoryId and
    // costTypes stay "".
    categoryName = JsonFields::SafeText(item, "categoryNames");
    categoryId = JsonFields::SafeText(item, "categoryIds");
    costTypes = JsonFields::SafeText(item, "costTypes");
  } catch (const JsonError&) {
  }
}

}  // namespace mirel
