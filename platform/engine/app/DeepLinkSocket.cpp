#include "engine/app/DeepLinkSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/DataDirectory.h"

namespace engine {

namespace {

constexpr std::size_t kMaxLink = 4096;
constexpr std::size_t kMaxConnections = 32;
constexpr auto kLineTime = std::chrono::seconds(2);

std::string Errno() { return std::strerror(errno); }

bool MakeAddress(const std::filesystem::path& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof(address));
  address.sun_family = AF_UNIX;
  const std::string p = path.string();
  if (p.size() >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path, p.c_str(), p.size() + 1);
  return true;
}

bool OwnedByUs(const struct stat& info) { return info.st_uid == ::geteuid(); }

// The directory must be a real directory of ours that no one else can write to.
bool CheckDirectory(const std::filesystem::path& directory) {
  std::error_code ec;
  if (!CreatePrivateDirectories(directory, ec)) {
    LogError("Link socket: cannot create " + directory.string() + ": " + ec.message());
    return false;
  }
  struct stat info{};
  if (::lstat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    LogError("Link socket: " + directory.string() + " is not a directory");
    return false;
  }
  if (!OwnedByUs(info)) {
    LogError("Link socket: " + directory.string() + " belongs to another user");
    return false;
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    LogError("Link socket: " + directory.string() + " is writable by other users");
    return false;
  }
  return true;
}

bool PeerIsUs(int fd) {
  ucred cred{};
  socklen_t length = sizeof(cred);
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && cred.uid == ::geteuid();
}

void SetTimeouts(int fd, int seconds) {
  timeval tv{seconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
}

void WriteAll(int fd, std::string_view text, int flags = 0) {
  while (!text.empty()) {
    const ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL | flags);
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

enum class LineState { Partial, Complete, Refused };

// Adds received bytes to a line: Complete once a newline (or the sender's close, with `end`) ends
// it, trimmed of that newline; Refused once it is longer than kMaxLink.
LineState AddToLine(std::string& line, std::string_view received, bool end) {
  line.append(received);
  if (const auto newline = line.find('\n'); newline != std::string::npos) {
    line.resize(newline);
    if (!line.empty() && line.back() == '\r') line.pop_back();
  } else if (!end) {
    return line.size() > kMaxLink ? LineState::Refused : LineState::Partial;
  }
  return line.size() <= kMaxLink ? LineState::Complete : LineState::Refused;
}

// Reads one line within `deadline` in total. False when too long, late or failed.
bool ReadLine(int fd, std::string& line, std::chrono::steady_clock::duration deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  char buffer[512];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
    if (n < 0) return false;
    const LineState state = AddToLine(line, {buffer, static_cast<std::size_t>(n)}, n == 0);
    if (state != LineState::Partial) return state == LineState::Complete;
  }
}

}  // namespace

std::unique_ptr<DeepLinkSocket> DeepLinkSocket::Open(const std::filesystem::path& directory, LinkHandler onLink) {
  if (!CheckDirectory(directory)) return nullptr;
  const auto path = SocketPath(directory);
  sockaddr_un address{};
  if (!MakeAddress(path, address)) {
    LogError("Link socket: the path " + path.string() + " is too long for a socket");
    return nullptr;
  }
  struct stat existing{};
  if (::lstat(path.c_str(), &existing) == 0) {
    if (!S_ISSOCK(existing.st_mode)) {
      LogError("Link socket: " + path.string() + " exists and is not a socket; leaving it alone");
      return nullptr;
    }
    if (!OwnedByUs(existing)) {
      // Not ours to probe or remove: links sent there would reach someone else's program.
      LogError("Link socket: " + path.string() + " belongs to another user; leaving it alone");
      return nullptr;
    }
    // A listener that accepts the connection is a running game; a refused one is a leftover.
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool live = probe >= 0 && ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    if (probe >= 0) ::close(probe);
    if (live) {
      LogError("Link socket: another instance of the game is listening on " + path.string());
      return nullptr;
    }
    ::unlink(path.c_str());  // left behind by a game that did not shut down
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    LogError("Link socket: socket() failed: " + Errno());
    return nullptr;
  }
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::chmod(path.c_str(), 0600) != 0 ||
      ::listen(fd, 16) != 0) {
    LogError("Link socket: cannot listen on " + path.string() + ": " + Errno());
    ::close(fd);
    ::unlink(path.c_str());
    return nullptr;
  }
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC) != 0) {
    LogError("Link socket: pipe() failed: " + Errno());
    ::close(fd);
    ::unlink(path.c_str());
    return nullptr;
  }
  return std::unique_ptr<DeepLinkSocket>(new DeepLinkSocket(path, fd, wake[0], wake[1], std::move(onLink)));
}

DeepLinkSocket::DeepLinkSocket(std::filesystem::path path, int listenFd, int wakeRead, int wakeWrite, LinkHandler onLink)
    : path_(std::move(path)), listenFd_(listenFd), wakeRead_(wakeRead), wakeWrite_(wakeWrite), onLink_(std::move(onLink)) {
  worker_ = std::thread([this] { Serve(); });
}

DeepLinkSocket::~DeepLinkSocket() {
  const char stop = 1;
  [[maybe_unused]] auto written = ::write(wakeWrite_, &stop, 1);
  if (worker_.joinable()) worker_.join();
  ::close(listenFd_);
  ::close(wakeRead_);
  ::close(wakeWrite_);
  ::unlink(path_.c_str());
}

// All connections are served by one poll, each with its own line and deadline, so an idle or slow
// sender costs only its own time. Past kMaxConnections new ones wait in the listen queue.
void DeepLinkSocket::Serve() {
  using Clock = std::chrono::steady_clock;
  struct Connection {
    int fd;
    std::string line;
    Clock::time_point deadline;
  };
  std::vector<Connection> connections;
  std::vector<pollfd> fds;
  const auto finish = [&](std::size_t i, std::string_view reply) {
    WriteAll(connections[i].fd, reply, MSG_DONTWAIT);  // a few bytes: never blocks on a sender that does not read
    ::close(connections[i].fd);
    connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
  };
  for (;;) {
    const auto now = Clock::now();
    for (std::size_t i = connections.size(); i-- > 0;) {
      if (connections[i].deadline <= now) {
        LogWarning("Link socket: dropped a link that was not sent in time");
        finish(i, "rejected\n");
      }
    }
    int timeout = -1;
    for (const auto& c : connections) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(c.deadline - now).count();
      timeout = timeout < 0 ? static_cast<int>(left) : std::min(timeout, static_cast<int>(left));
    }
    fds.assign({{wakeRead_, POLLIN, 0}, {connections.size() < kMaxConnections ? listenFd_ : -1, POLLIN, 0}});
    for (const auto& c : connections) fds.push_back({c.fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), timeout) < 0) {
      if (errno == EINTR) continue;
      LogError("Link socket: poll failed: " + Errno());
      break;
    }
    if (fds[0].revents) break;
    // Newest first, so erasing one leaves the indices of those still to visit alone.
    for (std::size_t i = connections.size(); i-- > 0;) {
      if (!fds[i + 2].revents) continue;
      char buffer[512];
      const ssize_t n = ::recv(connections[i].fd, buffer, sizeof(buffer), MSG_DONTWAIT);
      if (n < 0) {
        if (errno != EAGAIN && errno != EINTR) finish(i, "rejected\n");
        continue;
      }
      const LineState state = AddToLine(connections[i].line, {buffer, static_cast<std::size_t>(n)}, n == 0);
      if (state == LineState::Partial) continue;
      if (state == LineState::Refused) {
        LogWarning("Link socket: dropped a link that was too long");
        finish(i, "rejected\n");
      } else {
        finish(i, Answer(std::move(connections[i].line)));
      }
    }
    if (fds[1].revents & POLLIN) {
      const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (client < 0) continue;
      if (!PeerIsUs(client)) {
        LogWarning("Link socket: refused a connection from another user");
        WriteAll(client, "rejected\n", MSG_DONTWAIT);
        ::close(client);
        continue;
      }
      connections.push_back({client, {}, Clock::now() + kLineTime});
    }
  }
  for (const auto& c : connections) ::close(c.fd);
}

std::string_view DeepLinkSocket::Answer(std::string line) {
  if (line.empty()) return "ok\n";  // a liveness probe
  const bool taken = onLink_ && onLink_(std::move(line));
  return taken ? "ok\n" : "rejected\n";
}

bool DeepLinkSocket::Send(const std::filesystem::path& directory, std::string_view url, std::string* reply) {
  sockaddr_un address{};
  if (!MakeAddress(SocketPath(directory), address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  SetTimeouts(fd, 2);
  bool ok = false;
  // The listener must be our own game: a link can carry a player's data to whoever reads it.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && PeerIsUs(fd)) {
    WriteAll(fd, std::string(url) + "\n");
    std::string answer;
    if (ReadLine(fd, answer, kLineTime)) {
      ok = answer == "ok";
      if (reply) *reply = answer;
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace engine
