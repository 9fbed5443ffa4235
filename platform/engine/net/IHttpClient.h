#pragma once
// The program's one door to HTTP. Code above the platform layer (the sheet import, later remote
// values) asks through this interface and never sees the HTTP library, so it is tested with a fake
// or against a loopback server.

#include <string>

#include "engine/async/Task.h"

namespace engine {

struct HttpResponse {
  // The answer's status code; 0 when no answer came.
  int status = 0;
  std::string body;
  // Empty for a 2xx answer; otherwise why the request failed, for a message ("HTTP 404 Not Found",
  // "cannot connect to 127.0.0.1:9", "no answer within 30 s").
  std::string error;

  bool Ok() const { return error.empty(); }
};

class IHttpClient {
 public:
  virtual ~IHttpClient() = default;
  // A GET of url (http:// or https://; redirects are followed). The task ends on the main thread and
  // never faults: a failure, an error status and no answer within timeoutSeconds all end it with
  // the error set. A time-out that is not a positive number counts as 30 s.
  virtual Task<HttpResponse> GetAsync(std::string url, double timeoutSeconds) = 0;
};

}  // namespace engine
