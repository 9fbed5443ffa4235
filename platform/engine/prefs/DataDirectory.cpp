/*
 * Picks the data folder from the environment, makes it for its owner alone and judges whether
 * progress may be kept there. Choosing a path creates nothing; PrepareDataFolder does that work,
 * first through CreatePrivateDirectories and then by reading the folder's owner and mode. Failures
 * are returned as error codes or as a DataFolder whose flags stay false, with the reason logged.
 */
#include "engine/prefs/DataDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kAppFolder = "slidepaint";

// An environment variable's value, or empty when unset or empty.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

std::filesystem::path DefaultDataDirectory() {
  if (auto overridden = Environment("SLIDEPAINT_DATA_DIR"); !overridden.empty()) return overridden;
  // A relative value is passed over, not resolved against the working directory: "relative/xdg"
  // with HOME "/home/ada" gives /home/ada/.local/share/slidepaint.
  if (auto xdg = Environment("XDG_DATA_HOME"); !xdg.empty() && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / kAppFolder;
  }
  if (auto home = Environment("HOME"); !home.empty()) {
    return std::filesystem::path(home) / ".local" / "share" / kAppFolder;
  }
  std::error_code error;
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error) temp = "/tmp";
  auto fallback = temp / kAppFolder;
  LogWarning("Data directory: neither XDG_DATA_HOME nor HOME is set; using " + fallback.string());
  return fallback;
}

std::filesystem::path DefaultPreferencesPath() { return DefaultDataDirectory() / "preferences.sqlite"; }

bool CreatePrivateDirectories(const std::filesystem::path& directory, std::error_code& error) {
  error.clear();
  if (directory.empty()) return true;
  std::filesystem::path partial;
  // Grows the path part by part: a/b tries a, then a/b. A part that exists answers EEXIST and
  // skips the chmod, so its mode stays.
  for (const auto& part : directory) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) == 0) {
      // The umask may have taken bits the owner needs; it must not decide who else may look in.
      ::chmod(partial.c_str(), 0700);
    } else if (errno != EEXIST) {
      error = std::error_code(errno, std::generic_category());
      return false;
    }
  }
  // EEXIST also comes back for a plain file, so the full path must still prove to be a folder.
  if (!std::filesystem::is_directory(directory, error)) {
    if (!error) error = std::make_error_code(std::errc::not_a_directory);
    return false;
  }
  return true;
}

bool CreatePrivateFile(const std::filesystem::path& file, std::error_code& error) {
  error.clear();
  // O_EXCL makes the check for the name and the creation one step; a link of that name is not
  // followed but counts as existing.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return true;
    error = std::error_code(errno, std::generic_category());
    return false;
  }
  ::fchmod(fd, 0600);
  ::close(fd);
  return true;
}

DataFolder PrepareDataFolder(const std::filesystem::path& folder) {
  DataFolder result;
  result.path = folder;
  const std::string name = folder.string();
  const std::string notSaved = "; progress will not be saved this session (set SLIDEPAINT_DATA_DIR to a folder of your own)";
  std::error_code error;
  // Caught early for a clearer message: CreatePrivateDirectories would report a plain file here as
  // a folder that cannot be created.
  if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error)) {
    LogError("Data folder: " + name + " is not a folder" + notSaved);
    return result;
  }
  if (!CreatePrivateDirectories(folder, error)) {
    LogError("Data folder: cannot create " + name + ": " + error.message() + notSaved);
    return result;
  }
  // lstat describes the entry itself and stat what it leads to; they differ only for a link.
  struct stat link{};
  struct stat target{};
  if (::lstat(folder.c_str(), &link) != 0 || ::stat(folder.c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) {
    LogError("Data folder: " + name + " is not a folder" + notSaved);
    return result;
  }
  const bool isLink = S_ISLNK(link.st_mode);
  // Both owners must match, since whoever owns a link can point it elsewhere later.
  const bool ours = target.st_uid == ::geteuid() && link.st_uid == ::geteuid();
  // Only write bits count: 0775 sets this, 0755 does not.
  const bool othersWrite = (target.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  std::string why;
  if (isLink) why = "is a symbolic link";
  if (othersWrite) why += std::string(why.empty() ? "" : " and ") + "can be written by other users";
  if (!ours) {
    LogError("Data folder: " + name + " belongs to another user" + (why.empty() ? "" : " and " + why) + notSaved);
    return result;
  }
  result.keepsProgress = true;
  result.isPrivate = why.empty();
  if (!result.isPrivate) {
    LogWarning("Data folder: " + name + " is unsafe: it " + why +
               ". Progress is kept there since the folder is yours, but no links are taken through it; "
               "make it a private folder (chmod 700) to be safe");
  }
  return result;
}

}  // namespace engine
