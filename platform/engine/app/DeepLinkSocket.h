#pragma once
// Links sent to the running game over a Unix-domain socket in the data directory ("links.sock").
// One line per connection: the client writes the URL (up to 4 KiB, ended by a newline or by closing
// its side, within 2 seconds) and reads "ok" or "rejected" back; a longer or later line is rejected
// whole and never reaches the game.
//
// Only the user who runs the game may talk to it: the directory must belong to the user and must
// not be writable by anyone else (it is created 0700 when missing), the socket file is made 0600,
// and each peer's user id is checked again on the connection itself. A stale socket left by a crash
// is replaced; a live one means the game already runs, and Open fails. A socket file that belongs to
// another user is left alone (Open fails), and Send talks only to a listener run by the same user.
//
// Links are read on one worker thread that serves every connection at once (up to 32; more wait
// their turn), so a sender that stalls delays no one else's link. They are handed to `onLink` on
// that thread; the app shell posts them on to the main thread.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

class DeepLinkSocket {
 public:
  using LinkHandler = std::function<bool(std::string url)>;  // returns whether the link was taken

  // Listens in `directory`; nullptr (and a logged error saying why) when it cannot.
  static std::unique_ptr<DeepLinkSocket> Open(const std::filesystem::path& directory, LinkHandler onLink);
  // Sends one link to the game listening in `directory`. False when nobody listens or it was
  // rejected; `reply` gets the answer line.
  static bool Send(const std::filesystem::path& directory, std::string_view url, std::string* reply = nullptr);
  static std::filesystem::path SocketPath(const std::filesystem::path& directory) { return directory / "links.sock"; }

  ~DeepLinkSocket();
  DeepLinkSocket(const DeepLinkSocket&) = delete;
  DeepLinkSocket& operator=(const DeepLinkSocket&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  DeepLinkSocket(std::filesystem::path path, int listenFd, int wakeRead, int wakeWrite, LinkHandler onLink);
  void Serve();
  // The reply to one complete line.
  std::string_view Answer(std::string line);

  std::filesystem::path path_;
  int listenFd_;
  int wakeRead_;
  int wakeWrite_;
  LinkHandler onLink_;
  std::thread worker_;
};

}  // namespace engine
