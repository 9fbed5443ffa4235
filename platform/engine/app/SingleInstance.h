#pragma once
// One game per data folder. The first game holds an flock'd "instance.lock" there for its whole
// run (a kill releases it by itself, so no stale lock can outlive a crash); a second game on the
// same folder hands its launch link to the first through the link socket and does not start,
// since two games writing one store overwrite each other's progress.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SingleInstance {
 public:
  enum class Outcome {
    First,          // this game holds the folder (or no lock can be had there; the message says so)
    HandedOver,     // another game runs here and took the link (or the bare "I was started" probe)
    LinkRefused,    // another game runs here and answered, but refused the link
    NotAnswering,   // the folder is held, but nothing answers on its link socket
  };

  struct Claim {
    Outcome outcome;
    // Held while this game runs; set only with Outcome::First when the lock could be had.
    std::unique_ptr<SingleInstance> lock;
    // What to tell the player; empty when this game simply starts.
    std::string message;
  };

  // Takes the lock of `folder`, or, when another game holds it, sends it `link` (empty: a probe
  // that only asks whether it runs). A game that holds the lock but has not opened its socket yet
  // is given up to `patience` to do so. A lock file that cannot be made or locked does not stop
  // the game: it starts with a warning.
  static Claim ClaimFolder(const std::filesystem::path& folder, std::string_view link,
                           std::chrono::milliseconds patience = std::chrono::seconds(2));
  static std::filesystem::path LockPath(const std::filesystem::path& folder) { return folder / "instance.lock"; }

  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

 private:
  explicit SingleInstance(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
