#pragma once
// The outcome of a login, handed to GameManager::DecodeLoginResult.

#include <string>

#include "core/UserInfo.h"

namespace mirel {

struct LoginResult {
  bool result = false;  // success
  std::string info;     // the server's failure text
  UserInfo user;        // set on success
};

}  // namespace mirel
