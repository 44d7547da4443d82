#include <regex>

#include "server/PostgresStore.h"
#include "server/Store.h"

namespace mirel {

bool IsPostgresAddress(std::string_view database) {
  return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

std::string RedactedAddress(std::string_view database) {
  std::string text(database);
  if (!IsPostgresAddress(text)) return text;
  // postgresql://user:secret@host/db -> postgresql://user:***@host/db; password=… in the query too.
  static const std::regex userInfo(R"(^(postgres(?:ql)?://[^:/@?]*):[^@/?]*@)");
  static const std::regex passwordParameter(R"(([?&]password=)[^&]*)", std::regex::icase);
  text = std::regex_replace(text, userInfo, "$1:***@");
  return std::regex_replace(text, passwordParameter, "$1***");
}

std::unique_ptr<Store> OpenStore(const std::string& database, const std::filesystem::path& defaultFile) {
  if (IsPostgresAddress(database)) return std::make_unique<PostgresStore>(database);
  if (database.find("://") != std::string::npos)
    throw StoreError("unsupported database address " + RedactedAddress(database) +
                     " (expected postgresql://… or a SQLite file path)");
  return std::make_unique<SqliteStore>(database.empty() ? defaultFile : std::filesystem::path(database));
}

}  // namespace mirel
