#pragma once
// Masks secret values in a request or reply body before it is logged.
//
//   Log::Debug("login body {}", MaskSecrets(body, {"password", "token", "secret", "key"}));
//
// A JSON body keeps its shape; the value of every member whose name contains one of the words
// (ignoring case, so "accessToken" and "APP_KEY" match "token" and "key") becomes "***", at any
// depth. A form body ("a=1&password=x") gets the same treatment per field. Anything else is not
// logged at all: it comes back as "<N bytes, not shown>", because an unknown format might hold a
// secret we cannot find.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace mirel {

std::string MaskSecrets(std::string_view body, const std::vector<std::string>& secretWords);

// A user's identity (the phone number) as it may appear in a log line: all but the last four
// characters masked ("13800138000" -> "*******8000"); four or fewer are masked whole.
std::string MaskIdentity(std::string_view identity);

// A JSON object text with the named top-level members masked by MaskIdentity (numbers are taken
// as their digits). Anything that is not a JSON object comes back as "<N bytes, not shown>".
std::string MaskIdentityMembers(std::string_view json, const std::vector<std::string>& members);

}  // namespace mirel
