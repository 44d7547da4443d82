/*
 * Turns a JSON request body into checked paging values and filters, and gathers filters into a
 * WHERE clause for the paged SELECT. Parse stops at the first bad member, and a query exists only
 * if it succeeds, so the getters need no range checks. Handlers read filters as text and add them
 * to SqlWhere, which keeps the SQL pieces apart from the values they bind.
 */
#include "server/PageQuery.h"

#include <charconv>

namespace mirel {
namespace {

// A positive integer from a JSON number or decimal text.
std::optional<int64_t> PositiveInt(const Json& v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_unsigned()) return static_cast<int64_t>(std::min<uint64_t>(v.get<uint64_t>(), INT64_MAX));
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    int64_t out = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return out;
  }
  return std::nullopt;
}

// A missing or null member succeeds and leaves out untouched, so the default set in the class
// stays. With max 1000, "50" and 50 both give 50, while 0, 1001 and "50x" fail.
bool ReadPageMember(const Json& body, const char* name, int64_t max, int64_t& out, std::string& error) {
  if (!body.contains(name) || body[name].is_null()) return true;
  auto value = PositiveInt(body[name]);
  if (!value || *value < 1 || *value > max) {
    error = std::string("\"") + name + "\" must be an integer from 1 to " + std::to_string(max);
    return false;
  }
  out = *value;
  return true;
}

}  // namespace

std::optional<PageQuery> PageQuery::Parse(const Json& body, std::string& error) {
  PageQuery q;
  if (!ReadPageMember(body, "pageNo", kMaxPageNo, q.pageNo_, error)) return std::nullopt;
  // pageIndex counts only when pageNo is absent altogether; a null pageNo keeps page 1.
  if (!body.contains("pageNo") && !ReadPageMember(body, "pageIndex", kMaxPageNo, q.pageNo_, error))
    return std::nullopt;
  if (!ReadPageMember(body, "pageSize", kMaxPageSize, q.pageSize_, error)) return std::nullopt;
  if (body.contains("condition")) {
    const Json& c = body["condition"];
    if (c.is_object()) {
      for (const auto& [name, value] : c.items()) {
        if (value.is_object() || value.is_array()) {
          error = "condition member \"" + name + "\" must be a string, a number or null";
          return std::nullopt;
        }
        if (value.is_string() && value.get_ref<const std::string&>().size() > kMaxFilterLength) {
          error = "condition member \"" + name + "\" is too long";
          return std::nullopt;
        }
      }
      // Stored only after the loop has refused nested objects and arrays, so Filter meets scalars
      // only.
      q.condition_ = c;
    } else if (!(c.is_null() || (c.is_string() && c.get_ref<const std::string&>().empty()))) {
      error = "\"condition\" must be an object";
      return std::nullopt;
    }
  }
  return q;
}

std::optional<std::string> PageQuery::Filter(const std::string& name) const {
  if (!condition_.contains(name)) return std::nullopt;
  const Json& v = condition_[name];
  std::string text;
  if (v.is_string()) text = v.get<std::string>();
  else if (v.is_number_integer()) text = std::to_string(v.get<int64_t>());
  else if (v.is_number()) text = v.dump();
  else if (v.is_boolean()) text = v.get<bool>() ? "1" : "0";
  if (text.empty()) return std::nullopt;
  return text;
}

// Text such as "12a" gives nothing, the same result as an absent filter.
std::optional<int64_t> PageQuery::IntFilter(const std::string& name) const {
  auto text = Filter(name);
  if (!text) return std::nullopt;
  int64_t out = 0;
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), out);
  if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
  return out;
}

void SqlWhere::Add(std::string fragment, std::vector<StoreValue> values) {
  fragments_.push_back(std::move(fragment));
  for (auto& v : values) values_.push_back(std::move(v));
}

// The added leading comma lets the first id match like the others: "5," becomes ",5," and matches
// "%,5,%", but "15," does not. The stored list must end with a comma, or its last id is missed.
void SqlWhere::AddIdInList(const std::string& column, const std::string& id) {
  Add("(',' || " + column + ") LIKE ? ESCAPE '\\'", {"%," + LikeLiteral(id) + ",%"});
}

void SqlWhere::AddSpellOrName(const std::string& spellColumn, const std::string& nameColumn, const std::string& text) {
  std::string literal = LikeLiteral(text);
  // The outer parentheses keep the OR together once Sql joins fragments with AND. The two values
  // follow the order of the placeholders.
  Add("(UPPER(" + spellColumn + ") LIKE UPPER(?) ESCAPE '\\' OR " + nameColumn + " LIKE ? ESCAPE '\\')",
      {literal + "%", "%" + literal + "%"});
}

std::string SqlWhere::Sql() const {
  std::string out;
  for (const std::string& f : fragments_) out += (out.empty() ? " WHERE " : " AND ") + f;
  return out;
}

std::string LikeLiteral(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

}  // namespace mirel
