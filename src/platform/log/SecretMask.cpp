/*
 * Prepares request and reply bodies for display with their sensitive values starred out. A body is
 * tried as JSON first, then as a URL-encoded form, and if it is neither, only its byte count is
 * given. Secret names are matched by word; identity members are matched by exact name and keep
 * their last four bytes.
 */
#include "platform/log/SecretMask.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace mirel {
namespace {

constexpr const char* kMask = "***";

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool IsSecret(std::string_view name, const std::vector<std::string>& words) {
  const std::string lower = Lower(name);
  return std::any_of(words.begin(), words.end(), [&](const std::string& w) {
    // Matches anywhere in the name and ignores case, so the word "token" covers "accessToken".
    // Empty words are skipped because they would be found in every name.
    return !w.empty() && lower.find(Lower(w)) != std::string::npos;
  });
}

// Nesting deeper than this is not walked (a hostile body must not exhaust the stack); such a
// value is masked whole.
constexpr int kMaxDepth = 64;

void MaskJson(nlohmann::ordered_json& value, const std::vector<std::string>& words, int depth) {
  if (!value.is_structured()) return;
  if (depth >= kMaxDepth) {
    value = kMask;
    return;
  }
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (IsSecret(it.key(), words)) {
        // Replaces the whole value, so an object or array under a secret name disappears with
        // everything in it.
        it.value() = kMask;
      } else {
        MaskJson(it.value(), words, depth + 1);
      }
    }
  } else {
    for (auto& item : value) MaskJson(item, words, depth + 1);
  }
}

// "a=1&b=2": only letters, digits and the characters of URL encoding, with at least one '='.
bool LooksLikeForm(std::string_view body) {
  if (body.find('=') == std::string_view::npos) return false;
  // A space, quote, brace or line break rules the form out, so free text containing '=' is not
  // split into fields.
  return std::all_of(body.begin(), body.end(), [](unsigned char c) {
    return std::isalnum(c) || std::string_view("=&%+-_.~*").find(static_cast<char>(c)) != std::string_view::npos;
  });
}

std::string MaskForm(std::string_view body, const std::vector<std::string>& words) {
  std::string out;
  size_t start = 0;
  // The bound includes body.size() so that an empty last field is still visited and "a=1&" keeps
  // its trailing '&'.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view field = body.substr(start, end - start);
    size_t eq = field.find('=');
    std::string_view name = field.substr(0, eq);
    // start > 0 covers a leading '&': after an empty first field, out is still empty but the
    // separator is due.
    if (!out.empty() || start > 0) out += '&';
    if (eq != std::string_view::npos && IsSecret(name, words)) {
      out += name;
      out += '=';
      out += kMask;
    } else {
      out += field;
    }
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string MaskSecrets(std::string_view body, const std::vector<std::string>& secretWords) {
  if (body.empty()) return {};
  // The last argument turns exceptions off; a body that is not JSON comes back as discarded.
  auto json = nlohmann::ordered_json::parse(body.begin(), body.end(), nullptr, false);
  if (!json.is_discarded()) {
    MaskJson(json, secretWords, 0);
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
  if (LooksLikeForm(body)) return MaskForm(body, secretWords);
  return fmt::format("<{} bytes, not shown>", body.size());
}

std::string MaskIdentity(std::string_view identity) {
  // Four bytes or fewer are starred completely, since the tail would be the whole value; "1234567"
  // becomes "***4567".
  if (identity.size() <= 4) return std::string(identity.size(), '*');
  return std::string(identity.size() - 4, '*') + std::string(identity.substr(identity.size() - 4));
}

std::string MaskIdentityMembers(std::string_view json, const std::vector<std::string>& members) {
  auto value = nlohmann::ordered_json::parse(json.begin(), json.end(), nullptr, false);
  if (value.is_discarded() || !value.is_object()) return fmt::format("<{} bytes, not shown>", json.size());
  for (const std::string& name : members) {
    auto it = value.find(name);
    if (it == value.end()) continue;
    // Strings and numbers keep their tail, and a masked number becomes a string: 1234567 gives
    // "***4567". Null stays null, and other types are replaced whole.
    if (it->is_string()) *it = MaskIdentity(it->get<std::string>());
    else if (it->is_number()) *it = MaskIdentity(it->dump());
    else if (!it->is_null()) *it = kMask;
  }
  // The kept four bytes can begin inside a UTF-8 character; the replace handler writes U+FFFD
  // there, where a strict dump would throw.
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace mirel
