#pragma once
// A parsed JSON text. The document owns everything its values point into: every JsonValue and
// string view taken from Root() is valid while the document lives (moving the document keeps them
// valid; destroying it ends them).
//
//   JsonDocument doc = JsonDocument::Parse(text);
//   if (!doc.Ok()) { Log::Error("film list: {}", doc.Error()); return; }
//   JsonValue root = doc.Root();

#include <memory>
#include <string>
#include <string_view>

#include "platform/json/JsonValue.h"

namespace mirel {

class JsonDocument {
 public:
  // An empty document: not Ok(), Root() absent.
  JsonDocument();
  ~JsonDocument();
  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;

  // Parses the whole text (which must hold exactly one JSON value, UTF-8). On failure the
  // document is not Ok() and Error() says what was wrong. Integers beyond 64 bits and numbers
  // beyond the range of a double are refused like any other malformed text.
  static JsonDocument Parse(std::string_view text);

  bool Ok() const;
  // Why parsing failed ("" when it did not).
  const std::string& Error() const;
  // The top value; absent when parsing failed.
  JsonValue Root() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string error_;
};

}  // namespace mirel
