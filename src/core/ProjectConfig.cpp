#include "core/ProjectConfig.h"

#include <algorithm>
#include <cctype>

#include "core/GameManager.h"
#include "platform/http/Url.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

struct HeadState {
  std::optional<std::string> head;    // computed on first use
  bool testModeAtFix = false;         // the mode it was computed for
  bool lateModeChangeLogged = false;  // a later change of mode is reported once
  std::optional<std::string> server;  // `--server`
};

HeadState& State() {
  static HeadState state;
  return state;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string TrimTrailingSlash(std::string text) {
  while (!text.empty() && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

std::string ProjectConfig::CheckPort(const std::string& value) {
  if (value.empty() || value.size() > 5 ||
      !std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); })) {
    return "\"" + value + "\" is not a port number";
  }
  const int port = std::stoi(value);
  if (port < 1 || port > 65535) return "port " + value + " is outside 1..65535";
  return {};
}

std::string ProjectConfig::CheckBase(const std::string& value) {
  // One parser for every address: libcurl's, the one that sends the requests.
  UrlParse parsed = ParseHttpUrl(value);
  return parsed ? std::string() : parsed.error;
}

const std::string& ProjectConfig::ServiceHead() {
  HeadState& state = State();
  const bool testMode = GameManager::CurrentTestMode();
  if (!state.head) {
    if (state.server) {
      state.head = *state.server;
    } else if (testMode) {
      state.head = TestHead;
    } else {
      state.head = ServiceIp + ":" + ServicePort;
    }
    state.testModeAtFix = testMode;
    Log::Info("ServiceHead: {} ({})", *state.head, testMode ? "test mode" : "production");
  } else if (testMode != state.testModeAtFix && !state.lateModeChangeLogged) {
    state.lateModeChangeLogged = true;
    Log::Error("ServiceHead: test mode changed to {} after the service head was fixed as {}; "
               "the head stays for this run",
               testMode, *state.head);
  }
  return *state.head;
}

bool ProjectConfig::ServiceHeadFixed() { return State().head.has_value(); }

const std::optional<std::string>& ProjectConfig::ServerOverride() { return State().server; }

ProjectConfigProblems ProjectConfig::ApplyOverrides(const ProjectConfigOverrides& o) {
  ProjectConfigProblems problems;
  auto refuse = [&](const char* name, const std::string& why) {
    problems.errors.push_back(std::string(name) + ": " + why);
    Log::Error("config: {}: {}; the setting keeps its value", name, why);
  };
  // What decides the service head cannot change once it is fixed.
  const bool fixed = ServiceHeadFixed();
  auto headFixed = [&](const char* name, bool given) {
    if (fixed && given) refuse(name, "the service head is already fixed as " + *State().head);
    return fixed;
  };
  auto base = [&](const char* name, const std::optional<std::string>& value, std::string& target,
                  bool trimSlash) {
    if (!value) return;
    if (std::string fault = CheckBase(*value); !fault.empty()) return refuse(name, fault);
    target = trimSlash ? TrimTrailingSlash(*value) : *value;
  };
  if (!headFixed("ServiceIp", o.serviceIp.has_value())) base("ServiceIp", o.serviceIp, ServiceIp, true);
  if (!headFixed("ServicePort", o.servicePort.has_value()) && o.servicePort) {
    if (std::string fault = CheckPort(*o.servicePort); !fault.empty()) {
      refuse("ServicePort", fault);
    } else {
      ServicePort = *o.servicePort;
    }
  }
  base("WebViewIp", o.webViewIp, WebViewIp, false);
  if (!headFixed("TestHead", o.testHead.has_value())) base("TestHead", o.testHead, TestHead, true);
  if (!headFixed("TestMode", o.testMode.has_value()) && o.testMode) {
    const std::string v = Lower(*o.testMode);
    if (v == "true" || v == "1") {
      TestMode = true;
    } else if (v == "false" || v == "0") {
      TestMode = false;
    } else {
      refuse("TestMode", "\"" + *o.testMode + "\" is neither true nor false");
    }
  }
  if (o.initialInputMode) {
    const std::string v = Lower(*o.initialInputMode);
    if (v == "focus") {
      InitialInputMode = InputMode::Focus;
    } else if (v == "cursor") {
      InitialInputMode = InputMode::Cursor;
    } else {
      refuse("InitialInputMode", "\"" + *o.initialInputMode + "\" is neither focus nor cursor");
    }
  }
  if (!headFixed("server", o.server.has_value()) && o.server) {
    std::string server;
    base("server", o.server, server, true);
    if (!server.empty()) State().server = server;
  }
  return problems;
}

void ProjectConfig::RestoreDefaults() {
  ServiceIp = "http://127.0.0.1";
  ServicePort = "9991";
  WebViewIp = "http://127.0.0.1:8086/index?video=";
  TestHead = "http://127.0.0.1:9991";
  TestMode = false;
  InitialInputMode = InputMode::Focus;
  State() = HeadState{};
}

}  // namespace mirel
