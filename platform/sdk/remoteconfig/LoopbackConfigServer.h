#pragma once
// A remote-config server on 127.0.0.1 at a free port, for tests above the platform layer that must
// not see the HTTP library: it answers GET /config with a status and a body, and can hold every
// answer back until told to send it (a server that answers late). Held answers are sent when the
// server goes, so no test leaves a request hanging.

#include <memory>
#include <string>

namespace sdk::remoteconfig {

class LoopbackConfigServer {
 public:
  LoopbackConfigServer();
  ~LoopbackConfigServer();
  LoopbackConfigServer(const LoopbackConfigServer&) = delete;
  LoopbackConfigServer& operator=(const LoopbackConfigServer&) = delete;

  // "http://127.0.0.1:<port>/config".
  std::string Url() const;
  void Answer(int status, std::string body);
  // From now on requests wait until Release().
  void Hold();
  void Release();
  // Requests that have reached the handler so far.
  int Requests() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace sdk::remoteconfig
