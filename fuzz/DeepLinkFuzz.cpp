// Links as the running game receives them: any bytes sent to the link socket as one connection,
// then handed to the game as the app does. The socket answers every sender; only the line before
// the first line end can reach the game, and only a well-formed link without control characters
// is delivered.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/testing/TempDirectory.h"
#include "engine/app/DeepLinkSocket.h"
#include "engine/app/DeepLinks.h"

namespace {

using BW::Fuzz::Require;

// One listening socket for the whole run, in a folder of its own removed at exit.
class Listener {
 public:
  Listener() {
    socket_ = engine::DeepLinkSocket::Open(folder_.Path(), [this](std::string url) {
      // As the app does: refuse what the game would drop, hand the rest to the main thread.
      if (!engine::DeepLinks::IsAcceptable(url)) return false;
      const std::lock_guard lock(mutex_);
      received_ = std::move(url);
      return true;
    });
    if (!socket_) BW::Fuzz::Fail("the link socket does not open");
  }

  const std::filesystem::path& Directory() const { return folder_.Path(); }
  std::optional<std::string> TakeReceived() {
    const std::lock_guard lock(mutex_);
    return std::exchange(received_, std::nullopt);
  }

 private:
  // Declared first so it outlives the socket, which removes its file when it closes.
  engine::testing::TempDirectory folder_{"slidepaint-fuzz"};
  std::unique_ptr<engine::DeepLinkSocket> socket_;
  std::mutex mutex_;
  std::optional<std::string> received_;
};

// Sends the bytes as one connection and closes the sending side; the answer line, or "" when the
// socket hung up without one.
std::string SendRaw(const std::filesystem::path& socketPath, std::string_view bytes) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) BW::Fuzz::Fail("socket() failed", std::strerror(errno));
  int connected;
  do {
    connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  } while (connected != 0 && errno == EINTR);
  if (connected != 0) {
    BW::Fuzz::Fail("the link socket refuses connections", std::strerror(errno));
  }
  // The game may answer and hang up before reading everything; the rest is simply not sent.
  // libFuzzer's timeout alarm interrupts blocking calls, so EINTR means try again.
  while (!bytes.empty()) {
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) break;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  ::shutdown(fd, SHUT_WR);
  std::string answer;
  char buffer[64];
  for (;;) {
    const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return answer;
}

bool HasControlCharacter(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const BW::Fuzz::QuietLog quiet;
  static Listener listener;
  const std::string_view bytes = BW::Fuzz::AsText(data, size);

  const std::string answer = SendRaw(engine::DeepLinkSocket::SocketPath(listener.Directory()), bytes);
  Require(answer == "ok\n" || answer == "rejected\n", "the link socket gave no proper answer", answer);

  const std::optional<std::string> received = listener.TakeReceived();
  if (!received) return 0;
  Require(answer == "ok\n", "a link that reached the game was answered as rejected");
  std::string_view firstLine = bytes.substr(0, bytes.find('\n'));
  if (firstLine.size() < bytes.size() && !firstLine.empty() && firstLine.back() == '\r') firstLine.remove_suffix(1);
  Require(*received == firstLine, "the game got something else than the first line", *received);
  Require(received->size() <= 4096, "a link longer than 4 KiB reached the game");

  engine::DeepLinks links;
  std::string activated;
  const engine::ScopedConnection connection = links.LinkActivated.Connect([&activated](const std::string& url) { activated = url; });
  if (links.Deliver(*received)) {
    Require(activated == *received && links.AbsoluteUrl() == *received, "a delivered link is not the one sent");
    Require(!received->empty() && !HasControlCharacter(*received), "a malformed link was delivered", *received);
  }
  return 0;
}
