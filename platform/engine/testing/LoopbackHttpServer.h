#pragma once
// An HTTP server on 127.0.0.1 at a free port, for tests of code that downloads. It serves from a
// thread of its own until the object goes; handlers that hold a request back (to let a client time
// out) wait on Held(), which the destructor ends, so no test can leave it running.
// Test binaries that include this link PkgConfig::HTTPLIB.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "engine/async/Task.h"
#include "engine/core/FrameLoop.h"

namespace engine::testing {

class LoopbackHttpServer {
 public:
  LoopbackHttpServer() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("no free loopback port for the test server");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 1000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~LoopbackHttpServer() {
    {
      const std::lock_guard lock(mutex_);
      released_ = true;
    }
    release_.notify_all();
    server_.stop();
    thread_.join();
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  httplib::Server& Server() { return server_; }
  int Port() const { return port_; }
  std::string Url(std::string_view target) const { return "http://127.0.0.1:" + std::to_string(port_) + std::string(target); }

  // For a handler: blocks until the server goes, or 10 s at most.
  void Held() {
    std::unique_lock lock(mutex_);
    release_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable release_;
  bool released_ = false;
};

// Steps the loop (dt 1/60 s) until the task ends, for answers that arrive from another thread;
// gives up after about `seconds` of real time.
template <class T>
bool StepUntilDone(FrameLoop& loop, const Task<T>& task, double seconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    loop.Step(1.0 / 60.0);
  }
  return task.IsCompleted();
}

}  // namespace engine::testing
