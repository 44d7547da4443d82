#pragma once
// The three reply envelopes the portal reads, and the helpers that write replies.
//
// Portal family (paths under /api/open/portal/v1/ and /api/portal/v1/):
//   {"code":0,"msg":"success","data":{...}}; a page is data = {"totalCount":n,"data":[...]}.
//   A refusal keeps HTTP 200 and carries a non-zero code and a text in "msg", so that the portal's
//   decoders see an empty result rather than a transport failure.
// Member family: "/auth/open/login" succeeds with code "0" and a text in "msg";
//   "/web-member/..." succeed with code "1" and a text in "message".
// Carousel-message family: {"code":1,"total":n,"rows":[...],"message":"success"}.

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace mirel {

using Json = nlohmann::ordered_json;

// Refusal codes of the portal family (the text form is what the portal compares).
enum class RefusalCode { BadRequest = 400, Unauthorized = 401, NotFound = 404, ServerError = 500 };

namespace envelope {

Json PortalOk(Json data);
Json PortalPage(int64_t totalCount, Json records);
Json PortalRefusal(RefusalCode code, std::string_view msg);

// "/web-member/..." family.
Json MemberOk(Json data);
Json MemberRefusal(std::string_view message);
// "/auth/open/login".
Json LoginOk(Json data);
Json LoginRefusal(std::string_view msg);

Json CarouselOk(int64_t total, Json rows);
Json CarouselRefusal(std::string_view message);

}  // namespace envelope

// Whether a reply body is a refusal of one of the envelopes (a non-zero portal code, "-1").
bool IsRefusalText(std::string_view body);

// Writes `body` as compact JSON (UTF-8) with the given HTTP status.
void SendJson(httplib::Response& res, const Json& body, int status = 200);

// Parses the request body as a JSON object. On failure writes HTTP 400 with `refusal(text)` and
// returns nothing; the reason names what was wrong.
template <typename Refusal>
std::optional<Json> ParseJsonObject(const httplib::Request& req, httplib::Response& res, Refusal refusal);

std::optional<Json> ParseJsonObjectText(std::string_view body, std::string& error);

template <typename Refusal>
std::optional<Json> ParseJsonObject(const httplib::Request& req, httplib::Response& res, Refusal refusal) {
  std::string error;
  auto parsed = ParseJsonObjectText(req.body, error);
  if (!parsed) SendJson(res, refusal(error), 400);
  return parsed;
}

}  // namespace mirel
