#pragma once
// The one place where the host's "Login" reaches the server login: the bridge hands it the
// user's phone identity and a callback for the outcome (GameManager::DecodeLoginResult).
//
// The server login service is wired here when it lands; until then the attempt is logged and
// answered with a failed outcome, so the login prompt shows on the glasses and nothing waits
// forever.

#include <functional>
#include <string>

#include "core/LoginResult.h"

namespace mirel {

class ServerLogin {
 public:
  using Done = std::function<void(const LoginResult&)>;

  static void Run(const std::string& phone, Done done);

  // The identity as it may appear in a log line: all but the last four characters masked.
  static std::string MaskedIdentity(const std::string& phone);
};

}  // namespace mirel
