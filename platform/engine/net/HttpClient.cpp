/*
 * Runs each GET on a thread of its own with cpp-httplib and completes a task with the response or
 * a readable error. GetAsync splits the address, lists a shared Request and starts the worker,
 * which publishes its httplib client there so that the destructor can stop it. mutex_ guards the
 * list of requests, while the mutex in each Request guards client and stopped.
 */
#include "engine/net/HttpClient.h"

#include <httplib.h>

#include <atomic>
#include <cmath>
#include <thread>

#include <fmt/format.h>

namespace engine {

// Owned by both the list and the worker's lambda. done is atomic because GetAsync reads it without
// taking this mutex.
struct HttpClient::Request {
  std::mutex mutex;
  httplib::Client* client = nullptr;  // while the worker talks to the server
  bool stopped = false;
  std::atomic<bool> done{false};
  std::thread worker;
};

namespace {

std::string DescribeFailure(httplib::Error error, const std::string& origin, double timeoutSeconds) {
  switch (error) {
    case httplib::Error::Connection:
      return "cannot connect to " + origin;
    case httplib::Error::ConnectionTimeout:
      return fmt::format("no connection to {} within {} s", origin, timeoutSeconds);
    case httplib::Error::Read:
      return fmt::format("no answer from {} within {} s", origin, timeoutSeconds);
    case httplib::Error::Write:
      return "cannot send the request to " + origin;
    case httplib::Error::ExceedRedirectCount:
      return "too many redirects from " + origin;
    case httplib::Error::Canceled:
      return "the request was stopped";
    case httplib::Error::SSLConnection:
    case httplib::Error::SSLLoadingCerts:
    case httplib::Error::SSLServerVerification:
      return "no secure connection to " + origin + " (" + httplib::to_string(error) + ")";
    default:
      return "request to " + origin + " failed: " + httplib::to_string(error);
  }
}

std::string StatusText(int status, const std::string& reason) {
  return reason.empty() ? fmt::format("HTTP {}", status) : fmt::format("HTTP {} {}", status, reason);
}

}  // namespace

bool HttpClient::SplitUrl(const std::string& url, std::string& origin, std::string& target) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  const std::string name = url.substr(0, scheme);
  if (name != "http" && name != "https") return false;
  const std::size_t hostStart = scheme + 3;
  const std::size_t pathStart = url.find_first_of("/?#", hostStart);
  origin = url.substr(0, pathStart);
  if (origin.size() == hostStart) return false;  // no host
  target = pathStart == std::string::npos ? "/" : url.substr(pathStart);
  if (const std::size_t fragment = target.find('#'); fragment != std::string::npos) target.erase(fragment);
  // Turns "?q=1" into "/?q=1", and a target left empty by cutting the fragment into "/".
  if (target.empty() || target[0] != '/') target.insert(0, "/");
  return true;
}

Task<HttpResponse> HttpClient::GetAsync(std::string url, double timeoutSeconds) {
  TaskCompletionSource<HttpResponse> answer;
  Task<HttpResponse> task = answer.Task();
  std::string origin;
  std::string target;
  if (!SplitUrl(url, origin, target)) {
    answer.TrySetResult(HttpResponse{0, {}, "not an http or https address: " + url});
    return task;
  }
  // The negated comparison also catches NaN; zero, negative and infinite values get 30 seconds
  // too.
  if (!(timeoutSeconds > 0) || !std::isfinite(timeoutSeconds)) timeoutSeconds = 30;
  auto request = std::make_shared<Request>();
  // Held until the return, so another call cannot find this request done and join its worker
  // before the thread has been assigned.
  const std::lock_guard lock(mutex_);
  // Workers that have answered are joined here, so a long-lived client does not collect threads.
  std::erase_if(requests_, [](const std::shared_ptr<Request>& old) {
    if (!old->done) return false;
    old->worker.join();
    return true;
  });
  requests_.push_back(request);
  request->worker = std::thread([answer, request, origin, target, timeoutSeconds]() mutable {
    // Declared first so that it is destroyed last, on every return path; once done is true, the
    // join in GetAsync waits only for the thread to end.
    struct MarkDone {
      Request& request;
      ~MarkDone() { request.done = true; }
    } markDone{*request};
    httplib::Client client(origin);
    // The time-out is split into whole seconds and the rest: 2.5 becomes 2 s and 500000
    // microseconds.
    const auto wholeSeconds = static_cast<time_t>(timeoutSeconds);
    const auto microseconds = static_cast<time_t>((timeoutSeconds - std::floor(timeoutSeconds)) * 1e6);
    client.set_connection_timeout(wholeSeconds, microseconds);
    client.set_read_timeout(wholeSeconds, microseconds);
    client.set_write_timeout(wholeSeconds, microseconds);
    client.set_follow_location(true);
    {
      const std::lock_guard guard(request->mutex);
      // The destructor may have run its stop loop before a client was published; it then had
      // nothing to stop, and this flag ends the worker.
      if (request->stopped) return;
      request->client = &client;
    }
    httplib::Result result = client.Get(target);
    {
      const std::lock_guard guard(request->mutex);
      // Cleared under the lock before the local client goes away, so the destructor cannot call
      // stop on a dead object.
      request->client = nullptr;
      if (request->stopped) return;
    }
    HttpResponse response;
    if (!result) {
      response.error = DescribeFailure(result.error(), origin, timeoutSeconds);
    } else {
      response.status = result->status;
      response.body = std::move(result->body);
      // A status outside 200 to 299 sets error but keeps the status and body for the caller.
      if (result->status < 200 || result->status >= 300) response.error = StatusText(result->status, result->reason);
    }
    answer.TrySetResult(std::move(response));
  });
  return task;
}

HttpClient::~HttpClient() {
  std::vector<std::shared_ptr<Request>> requests;
  {
    const std::lock_guard lock(mutex_);
    requests.swap(requests_);
  }
  // All requests are told to stop before the first join, so their workers wind down side by side.
  // The lock is released before joining, since a worker needs it to finish.
  for (const auto& request : requests) {
    const std::lock_guard guard(request->mutex);
    request->stopped = true;
    if (request->client != nullptr) request->client->stop();
  }
  for (const auto& request : requests) request->worker.join();
}

}  // namespace engine
