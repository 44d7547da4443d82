/*
 * Fills an app record from JSON through one table that ties member names to fields. FromJson
 * starts from a default record and lets the table write into it, so a member the reply leaves out
 * keeps its default. The picture list has its own reader because the table's plain text and
 * integer entries do not cover arrays.
 */
#include "services/Data_APP.h"

#include "services/NamedFields.h"

namespace mirel {
namespace {

using Fields = NamedFields<Data_APP>;

void ReadPictures(Data_APP& app, const JsonValue& value) {
  // Clearing first makes a repeated "publicityImgs" replace the earlier list instead of adding to
  // it, and makes null mean no pictures.
  app.publicityImgs.clear();
  if (value.IsNull()) return;
  if (!value.IsArray()) Fields::Refuse("app", "publicityImgs", "an array of strings or null", value);
  for (JsonValue item : value.Items()) {
    if (!item.IsString()) Fields::Refuse("app", "publicityImgs", "only strings in the array", item);
    app.publicityImgs.emplace_back(item.AsString());
  }
}

// The members a reply may set; M_Tjw is ours and not among them.
const Fields& AppFields() {
  // Built on the first call and then shared by later reads; it holds no state of a particular app.
  static const Fields fields = Fields("app")
                                   .Int("id", &Data_APP::id)
                                   .Text("name", &Data_APP::name)
                                   .Text("introduce", &Data_APP::introduce)
                                   .Text("iconUrl", &Data_APP::iconUrl)
                                   .Text("dowloadUrl", &Data_APP::dowloadUrl)
                                   .Text("packageName", &Data_APP::packageName)
                                   .Text("lableIds", &Data_APP::lableIds)
                                   .Text("lableNames", &Data_APP::lableNames)
                                   .Text("categoryNames", &Data_APP::categoryNames)
                                   .Text("categoryIds", &Data_APP::categoryIds)
                                   .Custom("publicityImgs", ReadPictures);
  return fields;
}

}  // namespace

std::shared_ptr<Data_APP> Data_APP::FromJson(const JsonValue& data) {
  auto app = std::make_shared<Data_APP>();
  AppFields().Read(data, *app);
  return app;
}

}  // namespace mirel
