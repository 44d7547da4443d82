/*
 * Fills a fiction record as far as the reply allows, keeping what was read before the first bad
 * member.
 */
#include "services/Data_Read.h"

#include "platform/json/JsonFields.h"
#include "platform/log/Log.h"

namespace mirel {

Data_Read::Data_Read(const JsonValue& data) {
  using F = JsonFields;
  // The order of the reads matters: a bad "author" leaves recordId, Id and Name set and the fields
  // after them at their defaults. New optional members belong at the end.
  try {
    recordId = F::Text(data, "id");
    Id = F::Text(data, "fictionCode");
    Name = F::Text(data, "name");
    Author = F::Text(data, "author");
    CoverUrl = F::Text(data, "coverUrl");
    Synopsis = F::Text(data, "synopsis");
    lableIds = F::Text(data, "lableIds");
    CostTypes = F::Text(data, "costTypes");
    CategoryIds = F::Text(data, "categoryIds");
    spell = F::Text(data, "spell");
    twoCategoryIds = F::Text(data, "twoCategoryIds");
    collectStatus = F::Flag(data, "collectStatus");
    oneCategoryName = F::SafeText(data, "oneCategoryName");
    twoCategoryName = F::SafeText(data, "twoCategoryName");
    channelType = F::SafeText(data, "channelType");
  } catch (const JsonError& error) {
    // recordId is read first, so it can name the record here unless "id" itself failed.
    Log::Debug("fiction detail \"{}\": {}", recordId, error.what());
  }
}

}  // namespace mirel
