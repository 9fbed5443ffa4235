#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "engine/net/IHttpClient.h"

namespace engine {

// IHttpClient over cpp-httplib. Each request runs on a worker thread of its own, with the time-out
// for connecting and for every read and write, and hands its answer to the main thread through the
// frame loop's queue. Destroying the client stops requests still running and waits for their
// workers; their tasks then stay pending.
class HttpClient final : public IHttpClient {
 public:
  HttpClient() = default;
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  Task<HttpResponse> GetAsync(std::string url, double timeoutSeconds) override;

  // Splits "scheme://host[:port]/path?query" into the origin ("scheme://host[:port]") and the
  // target ("/path?query", "/" when empty); false for anything that is not http or https.
  static bool SplitUrl(const std::string& url, std::string& origin, std::string& target);

 private:
  struct Request;
  std::mutex mutex_;
  std::vector<std::shared_ptr<Request>> requests_;
};

}  // namespace engine
