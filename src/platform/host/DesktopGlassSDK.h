#pragma once
// The host SDK of the desktop host.
//
// - init: answers on its worker thread with code 0 once the request names a user, -1 otherwise.
// - getVideoURL: checks the request (a file name, a whole serial of 1 or more, the agreed private
//   key), then on the worker thread asks the content server's play endpoint
//   `<server>/media/play?fileName=<f>&serial=<n>` without following the redirect. A redirect
//   answers success with that address (the portal resolves it to the stream); anything else
//   answers failure naming the status or the transport error.
// - dataCollection: appends the record as one line of compact JSON to the usage-events file (a
//   JSON-lines file in the data folder), on the worker thread, then answers success. The file is
//   bounded: past its size cap it becomes "<file>.1" and a new one starts.
//
// A request that is not what the SDK expects fails the call at once (the listener is never
// called). The private key is compared, never logged.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "platform/host/GlassSDK.h"
#include "platform/host/HostDefaults.h"
#include "platform/host/HostWorker.h"

namespace mirel {

class HttpTransport;

struct DesktopGlassSDKSettings {
  std::string serverBase = "http://127.0.0.1:9991";  // scheme, host and port of the content server
  std::string privateKey = kDefaultHostPrivateKey;  // the key requests must carry
  std::filesystem::path usageEventsFile;            // empty: usage events are answered, not kept
  // Past this size the file is moved to "<file>.1" (replacing the one before) and a new file is
  // started, so a long run keeps at most about twice this much.
  uintmax_t usageEventsMaxBytes = uintmax_t{8} << 20;
};

class DesktopGlassSDK final : public GlassSDK {
 public:
  // `transport` makes the blocking redirect lookups; it must outlive the SDK.
  DesktopGlassSDK(DesktopGlassSDKSettings settings, HttpTransport& transport);
  ~DesktopGlassSDK() override;

  HostCallResult init(HostActivity& activity, const std::string& json,
                      std::shared_ptr<HostSDKCallback> callback) override;
  HostCallResult getVideoURL(const std::string& json, std::shared_ptr<HostResultCallback> callback) override;
  HostCallResult dataCollection(const std::string& json, std::shared_ptr<HostResultCallback> callback) override;

  // The play endpoint's address for a file name and serial.
  std::string PlayAddress(const std::string& fileName, long long serial) const;
  // Blocks until every answer asked for so far has been given (tests, shutdown).
  void Flush() { worker_.Flush(); }

 private:
  DesktopGlassSDKSettings settings_;
  HttpTransport& transport_;
  std::mutex fileMutex_;
  HostWorker worker_;  // last: joined first, while the rest still exists
};

}  // namespace mirel
