/*
 * Runs a small HTTP server whose one route answers with the status and body the test last set, or
 * parks the request first. The handler and the test's calls share one state guarded by a mutex. A
 * condition variable wakes the parked requests when the hold ends or the object goes.
 */
#include "sdk/remoteconfig/LoopbackConfigServer.h"

#include <condition_variable>
#include <mutex>

#include "engine/testing/LoopbackHttpServer.h"

namespace sdk::remoteconfig {

struct LoopbackConfigServer::State {
  std::mutex mutex;
  std::condition_variable released;
  bool holding = false;
  bool closing = false;
  int status = 200;
  std::string body = "{}";
  int requests = 0;
  // Last: it stops (and joins its thread) before the fields its handler reads go.
  engine::testing::LoopbackHttpServer server;
};

LoopbackConfigServer::LoopbackConfigServer() : state_(std::make_unique<State>()) {
  State* state = state_.get();
  state->server.Server().Get("/config", [state](const httplib::Request&, httplib::Response& response) {
    std::unique_lock lock(state->mutex);
    ++state->requests;
    // Waiting frees the mutex, so Answer() can still change a held request's reply, which is read
    // only after the wait. After 20 seconds the reply goes out even if still held.
    state->released.wait_for(lock, std::chrono::seconds(20), [state] { return !state->holding || state->closing; });
    response.status = state->status;
    response.set_content(state->body, "application/json");
  });
}

LoopbackConfigServer::~LoopbackConfigServer() {
  {
    const std::lock_guard lock(state_->mutex);
    // Set under the lock, so a handler between its check and its sleep can't miss the wake-up.
    state_->closing = true;
  }
  state_->released.notify_all();
}

std::string LoopbackConfigServer::Url() const { return state_->server.Url("/config"); }

void LoopbackConfigServer::Answer(int status, std::string body) {
  const std::lock_guard lock(state_->mutex);
  state_->status = status;
  state_->body = std::move(body);
}

void LoopbackConfigServer::Hold() {
  const std::lock_guard lock(state_->mutex);
  state_->holding = true;
}

void LoopbackConfigServer::Release() {
  {
    const std::lock_guard lock(state_->mutex);
    state_->holding = false;
  }
  state_->released.notify_all();
}

int LoopbackConfigServer::Requests() const {
  const std::lock_guard lock(state_->mutex);
  return state_->requests;
}

}  // namespace sdk::remoteconfig
