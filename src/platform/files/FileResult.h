#pragma once
// The outcome of a file operation: a value, or an error text that names the file and what went
// wrong. File functions never throw; callers test the result and log the error once.

#include <string>
#include <utility>
#include <variant>

namespace mirel {

struct FileError {
  std::string message;
};

template <typename T>
class FileResult {
 public:
  FileResult(T value) : state_(std::move(value)) {}  // NOLINT: implicit on purpose
  FileResult(FileError error) : state_(std::move(error)) {}  // NOLINT

  bool Ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return Ok(); }

  // The value; only valid when Ok().
  const T& Value() const& { return std::get<T>(state_); }
  T& Value() & { return std::get<T>(state_); }
  T&& Value() && { return std::get<T>(std::move(state_)); }
  T ValueOr(T fallback) const { return Ok() ? std::get<T>(state_) : std::move(fallback); }

  // The error text; empty when Ok().
  const std::string& Error() const {
    static const std::string none;
    return Ok() ? none : std::get<FileError>(state_).message;
  }

 private:
  std::variant<T, FileError> state_;
};

// The outcome of an operation that yields nothing but success or an error.
struct FileDone {};
using FileStatus = FileResult<FileDone>;

}  // namespace mirel
