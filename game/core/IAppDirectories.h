#pragma once

#include <string>

namespace BW::Core {

// The app's storage directories, fixed for the run.
class IAppDirectories {
 public:
  virtual ~IAppDirectories() = default;
  // Application support joined with "StoredGames"; exists once the service is made.
  virtual const std::string& StoredGamesFilePath() const = 0;
  // The streaming-assets folder joined with "Config".
  virtual const std::string& RemoteConfigDirectoryPath() const = 0;
  // Application support joined with "CachedResponses" (not created).
  virtual const std::string& RemoteContentCacheDirectoryPath() const = 0;
};

}  // namespace BW::Core
