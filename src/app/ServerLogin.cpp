/*
 * Answers a login request with a default LoginResult before Run returns, contacting no server.
 */
#include "app/ServerLogin.h"

#include "platform/log/Log.h"

namespace mirel {

void ServerLogin::Run(const std::string& phone, Done done) {
  Log::Info("login: the host's user {} is to be logged in at the content server; this build has no server login "
            "yet, so the login prompt stays",
            MaskedIdentity(phone));
  if (done) done(LoginResult{});
}

std::string ServerLogin::MaskedIdentity(const std::string& phone) {
  // Up to four characters are masked entirely; "1234567" becomes "***4567".
  if (phone.size() <= 4) return std::string(phone.size(), '*');
  return std::string(phone.size() - 4, '*') + phone.substr(phone.size() - 4);
}

}  // namespace mirel
