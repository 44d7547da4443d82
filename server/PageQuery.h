#pragma once
// A paged query body: {"condition":{...},"pageNo":1,"pageSize":20}. The page member may be
// "pageNo" or "pageIndex", and page numbers may travel as numbers or as decimal strings.
// "condition" may be an object, absent, or an empty string (all mean: no filter). Filter values
// are strings, numbers or null; null and "" mean "no filter".

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/Envelope.h"
#include "server/Store.h"

namespace mirel {

class PageQuery {
 public:
  static constexpr int64_t kMaxPageSize = 1000;
  static constexpr int64_t kMaxPageNo = 1000000;
  static constexpr size_t kMaxFilterLength = 200;

  // The query of `body`, or nothing with `error` naming the member that was wrong.
  static std::optional<PageQuery> Parse(const Json& body, std::string& error);

  int64_t PageNo() const { return pageNo_; }
  int64_t PageSize() const { return pageSize_; }
  int64_t Offset() const { return (pageNo_ - 1) * pageSize_; }
  // The text of a filter member; nothing when it is absent, null or empty.
  std::optional<std::string> Filter(const std::string& name) const;
  // A filter member that must be an integer (number or decimal text).
  std::optional<int64_t> IntFilter(const std::string& name) const;
  const Json& Condition() const { return condition_; }

 private:
  int64_t pageNo_ = 1;
  int64_t pageSize_ = 20;
  Json condition_ = Json::object();
};

// WHERE clauses built from fixed SQL fragments; every value is a bound parameter.
class SqlWhere {
 public:
  void Add(std::string fragment, std::vector<StoreValue> values = {});
  // Matches one id inside a comma-separated id list column such as "5," or "3,7,".
  void AddIdInList(const std::string& column, const std::string& id);
  // Text search over an initials column (prefix) and a name column (substring).
  void AddSpellOrName(const std::string& spellColumn, const std::string& nameColumn, const std::string& text);
  std::string Sql() const;  // "" or " WHERE a AND b"
  const std::vector<StoreValue>& Values() const { return values_; }

 private:
  std::vector<std::string> fragments_;
  std::vector<StoreValue> values_;
};

// Escapes LIKE wildcards so user text matches literally (used with ESCAPE '\').
std::string LikeLiteral(const std::string& text);

}  // namespace mirel
