#pragma once
// The client of the content server's film and TV catalogue. Stateless: every operation is a
// static function that sends one request through HttpUtility::Instance and hands the decoded
// records to the caller's callback. Addresses are ProjectConfig::ServiceHead() followed by the
// path fields below.
//
//   DataHandler_Film::GetMainDatas(Owner(), [](const BaseAsset_HomeList& records) { home.Init(records); });
//
// Requests are sent for an owner and return its ReplyHandle (core/ReplyHandle.h).
//
// The home recommendations: a paged query for everything ({"condition":{"":""},"pageNo":1,
// "pageSize":200}); the records of data.data, in the server's order. The envelope's code is not
// looked at. A reply that is missing (the request failed), is not JSON or has no data.data
// array calls no callback. An element that cannot be read is skipped: its fault goes to the
// debug log and "首页推荐位数据异常!" to the error sink; the others are delivered.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/ReplyHandle.h"
#include "services/BaseAsset_Home.h"

namespace mirel {

class DataHandler_Film {
 public:
  using HomeCallback = std::function<void(const BaseAsset_HomeList&)>;

  // ---- paths --------------------------------------------------------------------------------
  static inline const std::string URL_WebHomeRecommendList =
      "/api/open/portal/v1/homeRecommend/getHomeRecommendVoPaged";

  // The error sink's text for a home record that cannot be read.
  static inline const std::string kHomeRecordFault = "首页推荐位数据异常!";

  // Requests the home recommendations; `callback` receives them (possibly none).
  static ReplyHandle GetMainDatas(const TaskOwnerPtr& owner, HomeCallback callback);

  // ---- the pieces, for the request above and its tests --------------------------------------
  // The home request's body, compact, members in order.
  static std::string HomeRequestBody();
  // The records of a home reply; absent (logged) when the reply does not decode.
  static std::optional<BaseAsset_HomeList> DecodeHomeAssets(const std::optional<std::string>& reply);
};

}  // namespace mirel
