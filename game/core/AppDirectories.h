#pragma once

#include <filesystem>

#include "core/IAppDirectories.h"
#include "native/INativeShim.h"

namespace BW::Core {

// Computes the directories once and makes sure "StoredGames" exists. It is the first eager binding
// of the project, so nothing here may fail the build of the container: a shim without an
// application-support directory gets a writable fallback (with a console warning), and an error
// creating the directory is logged and swallowed.
class AppDirectories final : public IAppDirectories {
 public:
  static constexpr const char* LocalLoadedPreviewsFolder = "ColorImages";

  AppDirectories(const Native::INativeShim& shim, const std::filesystem::path& streamingAssetsPath);
  // Under a data folder the app already has; empty: the temporary folder's "slidepaint".
  AppDirectories(const std::filesystem::path& persistentDataPath, const std::filesystem::path& streamingAssetsPath);

  const std::string& PersistentDataPath() const { return persistentDataPath_; }
  const std::string& StoredGamesFilePath() const override { return storedGamesFilePath_; }
  const std::string& RemoteConfigDirectoryPath() const override { return remoteConfigDirectoryPath_; }
  const std::string& RemoteContentCacheDirectoryPath() const override { return remoteContentCacheDirectoryPath_; }

  // Creates the directory (and its parents) 0700 when missing; any error is logged, never thrown.
  static void EnsureDirectoryExist(const std::string& path);

 private:
  std::string persistentDataPath_;
  std::string storedGamesFilePath_;
  std::string remoteConfigDirectoryPath_;
  std::string remoteContentCacheDirectoryPath_;
};

}  // namespace BW::Core
