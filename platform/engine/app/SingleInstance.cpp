#include "engine/app/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/app/DeepLinkSocket.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

enum class Lock { Taken, Held, Unavailable };

Lock TryLock(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK ? Lock::Held : Lock::Unavailable;
  }
  return Lock::Taken;
}

constexpr const char* kRunning = "Slide Paint is already running with this data folder";

}  // namespace

SingleInstance::~SingleInstance() { ::close(fd_); }

SingleInstance::Claim SingleInstance::ClaimFolder(const std::filesystem::path& folder, std::string_view link,
                                                  std::chrono::milliseconds patience) {
  const auto path = LockPath(folder);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  // A lock needs no write access: a folder made read-only after a run still guards its store.
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    LogWarning("Single instance: cannot open " + path.string() + ": " + std::strerror(errno) +
               "; a second game on this data folder will not be noticed");
    return {Outcome::First, nullptr, {}};
  }
  ::fchmod(fd, 0600);  // the umask must not decide who else may open it
  const auto until = std::chrono::steady_clock::now() + patience;
  for (;;) {
    const Lock lock = TryLock(fd);
    if (lock == Lock::Taken) return {Outcome::First, std::unique_ptr<SingleInstance>(new SingleInstance(fd)), {}};
    if (lock == Lock::Unavailable) {
      LogWarning("Single instance: cannot lock " + path.string() + ": " + std::strerror(errno) +
                 "; a second game on this data folder will not be noticed");
      ::close(fd);
      return {Outcome::First, nullptr, {}};
    }
    std::string reply;
    const bool taken = DeepLinkSocket::Send(folder, link, &reply);
    if (taken || !reply.empty()) {
      ::close(fd);
      if (!taken) return {Outcome::LinkRefused, nullptr, std::string(kRunning) + "; it refused the link."};
      return {Outcome::HandedOver, nullptr,
              std::string(kRunning) + (link.empty() ? "; switch to its window." : "; the link was handed to it.")};
    }
    // The holder may be starting (socket not open yet) or ending (lock about to go): ask again.
    if (std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::close(fd);
  return {Outcome::NotAnswering, nullptr,
          std::string(kRunning) + " (" + folder.string() +
              "), but it does not answer on its link socket; not starting a second game on the same progress."};
}

}  // namespace engine
