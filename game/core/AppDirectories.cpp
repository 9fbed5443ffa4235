/*
 * Works out the app's folders from one data path and creates the one for stored games. The shim
 * constructor finds the data path, or a temporary fallback, and delegates to the path constructor,
 * which derives the rest. Failures end in log messages, so construction goes on even when the disk
 * refuses.
 */
#include "core/AppDirectories.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/DataDirectory.h"
#include "utilities/logging/DevLog.h"

namespace BW::Core {
namespace {

std::string TemporaryFolder() {
  std::error_code error;
  // The error_code overload reports failure without throwing, and /tmp then takes its place.
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error) temp = "/tmp";
  return (temp / "slidepaint").string();
}

std::string ApplicationSupport(const Native::INativeShim& shim) {
  // A missing path and an empty one are treated alike.
  if (auto path = shim.DirectoryPath(Native::Directory::ApplicationSupport); path && !path->empty()) return *path;
  const std::string fallback = TemporaryFolder();
  engine::LogWarning("AppDirectories: the native shim gave no application-support directory; using " + fallback);
  return fallback;
}

}  // namespace

AppDirectories::AppDirectories(const Native::INativeShim& shim, const std::filesystem::path& streamingAssetsPath)
    : AppDirectories(std::filesystem::path(ApplicationSupport(shim)), streamingAssetsPath) {}

// The later initializers read persistentDataPath_, so it must stay the first member declared. With
// the fallback /tmp/slidepaint, stored games go to /tmp/slidepaint/StoredGames.
AppDirectories::AppDirectories(const std::filesystem::path& persistentDataPath, const std::filesystem::path& streamingAssetsPath)
    : persistentDataPath_(persistentDataPath.empty() ? TemporaryFolder() : persistentDataPath.string()),
      storedGamesFilePath_((std::filesystem::path(persistentDataPath_) / "StoredGames").string()),
      remoteConfigDirectoryPath_((streamingAssetsPath / "Config").string()),
      remoteContentCacheDirectoryPath_((std::filesystem::path(persistentDataPath_) / "CachedResponses").string()) {
  EnsureDirectoryExist(storedGamesFilePath_);
}

void AppDirectories::EnsureDirectoryExist(const std::string& path) {
  std::error_code error;
  // Private like the data folder it lives in (and may be the first to make), whatever the umask.
  if (engine::CreatePrivateDirectories(path, error)) return;
  // Built but not thrown: it only joins the message, path and error code into one text for both
  // logs.
  const std::filesystem::filesystem_error failure("cannot create directories", path, error);
  Utilities::DevLog::LogException(failure);
  // The facade is silent in shipped builds; a storage that cannot be written must still show up.
  engine::LogError("AppDirectories: cannot create " + path + ": " + failure.what());
}

}  // namespace BW::Core
