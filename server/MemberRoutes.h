#pragma once
// Member services of the reference content server:
//
//   POST /web-member/sendLoginMsg            {"phone":"138..."}          -> code "1"
//   POST /auth/open/login                    signed body, Basic client credential -> code "0"
//   POST /web-member/getMemberInfoByToken    {"token":"..."}             -> code "1"
//
// The avatar address (/api/portal/v1/member/getMyVirtualInfo) is a user path; it points at the
// avatar package that the demo media generator writes to kAvatarPackagePath.
//
// The signed login body is {"paramJsonStr":"<inner JSON text>","sign":"<MD5>","timestamp":
// "<ms>","appId":"<app id>"}; the inner JSON carries "phone", "name", ... and, for a login with
// an SMS code, "smsCode". See server/README.md for the checks and what a trusted host login is.

#include <cstdint>
#include <string>

namespace mirel {

// Member name of the SMS code inside the login's paramJsonStr.
inline constexpr const char* kLoginSmsCodeMember = "smsCode";
// Accepted distance between a login's timestamp and the server's clock, either way.
inline constexpr int64_t kLoginTimestampWindowMs = 5 * 60 * 1000;
// Relative path (under the media folder) of the avatar package.
inline constexpr const char* kAvatarPackagePath = "avatars/Avatar.lk";

// "138****8000": a phone number for the log, with its middle hidden.
std::string MaskPhone(const std::string& phone);

}  // namespace mirel
