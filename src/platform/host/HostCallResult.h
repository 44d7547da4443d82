#pragma once
// The outcome of a call into the host. On the phone a host call can throw; here it answers with
// this: ok, or failed with the host's message. Callers log the message and go on.

#include <string>

namespace mirel {

struct HostCallResult {
  bool ok = true;
  std::string message;  // why the call failed; empty when it did not

  static HostCallResult Done() { return {}; }
  static HostCallResult Failed(std::string why) { return {false, std::move(why)}; }
  explicit operator bool() const { return ok; }
};

}  // namespace mirel
