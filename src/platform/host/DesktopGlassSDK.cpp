/*
 * Answers the portal's SDK calls on a desktop: a readiness check, play addresses confirmed with a
 * content server, and usage records appended to a file. Each call parses its JSON first and
 * returns Failed, without using the callback, when it refuses the request. Done means only that
 * the request was accepted; the outcome goes to the callback from a task given to worker_. The
 * callback may be null, in which case the outcome is dropped.
 */
#include "platform/host/DesktopGlassSDK.h"

#include "platform/files/Files.h"
#include "platform/http/FormEncoding.h"
#include "platform/http/HttpTransport.h"
#include "platform/json/JsonDocument.h"
#include "platform/log/Log.h"

namespace mirel {

namespace {

// Compares without stopping at the first difference, so the time taken says nothing about the key.
bool SameKey(std::string_view a, std::string_view b) {
  // Unequal lengths set diff from the start, yet the common part is still compared. Differences
  // are OR-ed in, so a later matching byte cannot clear an earlier mismatch.
  unsigned char diff = a.size() == b.size() ? 0 : 1;
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// A whole number from a JSON number or decimal text; false when it is neither.
bool ReadWhole(JsonValue value, long long& out) {
  if (value.IsInteger()) {
    out = value.AsInt();
    return true;
  }
  if (value.IsString()) {
    const std::string_view text = value.AsString();
    // Eighteen digits are at most 999999999999999999, which fits a long long, so the
    // multiplication below cannot overflow.
    if (text.empty() || text.size() > 18) return false;
    out = 0;
    // out is built in place, so a refused text can leave a partial number in it: "12x" returns
    // false with 12 stored.
    for (char c : text) {
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    return true;
  }
  return false;
}

}  // namespace

// Trailing slashes are dropped because PlayAddress adds its own before "media".
DesktopGlassSDK::DesktopGlassSDK(DesktopGlassSDKSettings settings, HttpTransport& transport)
    : settings_(std::move(settings)), transport_(transport) {
  while (!settings_.serverBase.empty() && settings_.serverBase.back() == '/') settings_.serverBase.pop_back();
}

DesktopGlassSDK::~DesktopGlassSDK() = default;

HostCallResult DesktopGlassSDK::init(HostActivity&, const std::string& json, std::shared_ptr<HostSDKCallback> callback) {
  const JsonDocument doc = JsonDocument::Parse(json);
  const JsonValue request = doc.Root();
  if (!request.IsObject()) return HostCallResult::Failed("init: the request is not a JSON object");
  // Reduced to a bool here so the task does not depend on doc, which ends with this call.
  const bool hasUser = request["user"].IsString() && !request["user"].AsString().empty();
  worker_.Run([callback = std::move(callback), hasUser] {
    if (!callback) return;
    if (hasUser) callback->onResult(0, "desktop host SDK ready");
    else callback->onResult(-1, "init: the request names no user");
  });
  return HostCallResult::Done();
}

std::string DesktopGlassSDK::PlayAddress(const std::string& fileName, long long serial) const {
  // Escaping keeps a character such as & in the file name from starting another parameter.
  return settings_.serverBase + "/media/play?fileName=" + FormEncoding::EscapeComponent(fileName) +
         "&serial=" + std::to_string(serial);
}

HostCallResult DesktopGlassSDK::getVideoURL(const std::string& json, std::shared_ptr<HostResultCallback> callback) {
  const JsonDocument doc = JsonDocument::Parse(json);
  const JsonValue request = doc.Root();
  if (!request.IsObject()) return HostCallResult::Failed("getVideoURL: the request is not a JSON object");
  if (!request["privateKey"].IsString() || !SameKey(request["privateKey"].AsString(), settings_.privateKey)) {
    return HostCallResult::Failed("getVideoURL: the private key is missing or wrong");
  }
  if (!request["fileName"].IsString() || request["fileName"].AsString().empty()) {
    return HostCallResult::Failed("getVideoURL: the request has no fileName text");
  }
  long long serial = 0;
  // Accepts 3 and "3" alike; 0, "-1" and "2.5" are refused.
  if (!ReadWhole(request["serial"], serial) || serial < 1) {
    return HostCallResult::Failed("getVideoURL: serial must be a whole number of 1 or more");
  }
  const std::string address = PlayAddress(std::string(request["fileName"].AsString()), serial);
  // The task uses transport_ through this, so both the object and the transport must outlive it.
  worker_.Run([this, address, callback = std::move(callback)] {
    const RedirectLookup answer = transport_.BlockingGetNoRedirect(address);
    if (!callback) return;
    if (!answer.error.empty()) {
      callback->onResult(false, "the play address could not be asked: " + answer.error, "");
    } else if (answer.status >= 300 && answer.status < 400 && answer.location) {
      // Hands back the address that was asked, not the location it redirects to; the redirect only
      // shows that a stream exists.
      callback->onResult(true, "success", address);
    } else {
      callback->onResult(false, "the content server has no stream for it (HTTP " + std::to_string(answer.status) + ")",
                         "");
    }
  });
  return HostCallResult::Done();
}

HostCallResult DesktopGlassSDK::dataCollection(const std::string& json, std::shared_ptr<HostResultCallback> callback) {
  if (!JsonDocument::Parse(json).Root().IsObject())
    return HostCallResult::Failed("dataCollection: the record is not a JSON object");
  worker_.Run([this, json, callback = std::move(callback)] {
    std::string failure;
    if (!settings_.usageEventsFile.empty()) {
      // Held over the size test, the rename and the append, so two records cannot both move the
      // file aside.
      std::lock_guard lock(fileMutex_);
      const auto& file = settings_.usageEventsFile;
      std::error_code ec;
      const uintmax_t size = std::filesystem::file_size(file, ec);
      // The 1 counts the line break: with a limit of 1000, a 990-byte file and a 20-byte record
      // make 1011, so the file is moved first. A missing file sets ec and skips this, and an empty
      // one is not moved even for an oversized record.
      if (!ec && size + json.size() + 1 > settings_.usageEventsMaxBytes && size > 0) {
        std::filesystem::path older = file;
        older += ".1";
        // On POSIX the rename replaces an earlier ".1", so one older file is kept. If it fails,
        // the record is still appended to the current file.
        std::filesystem::rename(file, older, ec);
        if (ec) Log::Error("desktop host SDK: cannot move {} aside: {}", file.string(), ec.message());
      }
      // The record is kept as the portal wrote it (member order included), one per line; JSON
      // text never holds a raw line break, so a line is always one whole record. The file holds
      // the user's phone number: only the user may read it.
      FileStatus appended = Files::AppendFile(file, json + '\n', FileAccess::Private);
      if (!appended) failure = appended.Error();
    }
    if (!failure.empty()) Log::Error("desktop host SDK: {}", failure);
    // Runs after the lock is released, so the callback does not hold up other writers. With no
    // events file configured nothing is written and success is reported.
    if (callback) callback->onResult(failure.empty(), failure.empty() ? "success" : failure, "");
  });
  return HostCallResult::Done();
}

}  // namespace mirel
