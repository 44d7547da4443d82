#pragma once
// The logged-in user as the member services describe it. The login service fills it; the central
// object keeps it while the user is logged in.

#include <string>

namespace mirel {

struct UserInfo {
  std::string M_Id;     // member id
  std::string M_Name;   // user name
  std::string M_Tel;    // phone number or nickname, as the server sends it
  std::string M_Icon;   // address of the user's picture
  std::string M_Token;  // access token, sent by the HTTP client as the "Bearer" token
};

}  // namespace mirel
