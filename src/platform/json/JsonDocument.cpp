/*
 * Parses JSON text with simdjson and hands out its top element as a JsonValue. Parse fills an Impl
 * and attaches it to the document only on success, so a non-null impl_ is what marks a good parse.
 * Otherwise error_ holds the reason and Root returns an absent value.
 */
#include "platform/json/JsonDocument.h"

#include <simdjson.h>

#include "platform/json/JsonSlot.h"

namespace mirel {

// root refers to memory the parser owns, so the two must live and die together. Being on the heap,
// they stay put when the document is moved.
struct JsonDocument::Impl {
  simdjson::dom::parser parser;
  simdjson::dom::element root;
};

JsonDocument::JsonDocument() : error_("no JSON text was parsed") {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

JsonDocument JsonDocument::Parse(std::string_view text) {
  JsonDocument doc;
  auto impl = std::make_unique<Impl>();
  // The parser copies the text into its own padded buffer, so the caller's text may go away.
  simdjson::error_code error = impl->parser.parse(text.data(), text.size(), true).get(impl->root);
  if (error != simdjson::SUCCESS) {
    doc.error_ = text.empty() ? std::string("empty text is not JSON")
                              : "not valid JSON (" + std::to_string(text.size()) +
                                    " bytes): " + simdjson::error_message(error);
    return doc;
  }
  doc.impl_ = std::move(impl);
  doc.error_.clear();
  return doc;
}

bool JsonDocument::Ok() const { return impl_ != nullptr; }

const std::string& JsonDocument::Error() const { return error_; }

JsonValue JsonDocument::Root() const {
  JsonValue value;
  if (!impl_) return value;
  detail::Store(value.slot_, impl_->root);
  value.present_ = true;
  return value;
}

}  // namespace mirel
