/*
 * Builds the JSON object of each reply envelope, writes JSON replies and parses request bodies.
 * Json keeps insertion order, so a reply's members appear in the order they are assigned here.
 * IsRefusalText depends on that order: it looks only at the first bytes of a text, so "code" has
 * to stay the first member assigned.
 */
#include "server/Envelope.h"

namespace mirel {
namespace envelope {

Json PortalOk(Json data) {
  Json out;
  out["code"] = 0;
  out["msg"] = "success";
  out["data"] = std::move(data);
  return out;
}

Json PortalPage(int64_t totalCount, Json records) {
  Json page;
  page["totalCount"] = totalCount;
  // Anything but an array, null included, becomes an empty array, so the inner "data" is a list on
  // every page.
  page["data"] = records.is_array() ? std::move(records) : Json::array();
  return PortalOk(std::move(page));
}

Json PortalRefusal(RefusalCode code, std::string_view msg) {
  Json out;
  out["code"] = static_cast<int>(code);
  out["msg"] = msg;
  out["data"] = nullptr;
  return out;
}

Json MemberOk(Json data) {
  Json out;
  out["code"] = "1";
  out["message"] = "success";
  out["data"] = std::move(data);
  return out;
}

Json MemberRefusal(std::string_view message) {
  Json out;
  out["code"] = "-1";
  out["message"] = message;
  out["data"] = nullptr;
  return out;
}

Json LoginOk(Json data) {
  Json out;
  out["code"] = "0";
  out["msg"] = "success";
  out["data"] = std::move(data);
  return out;
}

Json LoginRefusal(std::string_view msg) {
  Json out;
  out["code"] = "-1";
  out["msg"] = msg;
  out["data"] = nullptr;
  return out;
}

Json CarouselOk(int64_t total, Json rows) {
  Json out;
  out["code"] = 1;
  out["total"] = total;
  out["rows"] = rows.is_array() ? std::move(rows) : Json::array();
  out["message"] = "success";
  return out;
}

Json CarouselRefusal(std::string_view message) {
  Json out;
  out["code"] = -1;
  out["total"] = 0;
  out["rows"] = Json::array();
  out["message"] = message;
  return out;
}

}  // namespace envelope

// Works on compact text alone: code 404 begins {"code":4 and matches, code 0 does not, and a space
// after the colon would prevent a match.
bool IsRefusalText(std::string_view body) {
  return body.rfind("{\"code\":4", 0) == 0 || body.rfind("{\"code\":5", 0) == 0 || body.rfind("{\"code\":-1", 0) == 0 ||
         body.rfind("{\"code\":\"-1\"", 0) == 0;
}

void SendJson(httplib::Response& res, const Json& body, int status) {
  res.status = status;
  // Invalid UTF-8 in a string is replaced with U+FFFD; under the default handler dump would throw.
  res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json; charset=utf-8");
}

std::optional<Json> ParseJsonObjectText(std::string_view body, std::string& error) {
  if (body.empty()) {
    error = "request body is empty, a JSON object was expected";
    return std::nullopt;
  }
  // With exceptions turned off, broken text yields a discarded value instead of throwing.
  Json parsed = Json::parse(body.begin(), body.end(), nullptr, false);
  if (parsed.is_discarded()) {
    error = "request body is not valid JSON";
    return std::nullopt;
  }
  if (!parsed.is_object()) {
    error = "request body must be a JSON object";
    return std::nullopt;
  }
  return parsed;
}

}  // namespace mirel
