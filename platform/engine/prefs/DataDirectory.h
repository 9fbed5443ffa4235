#pragma once
// Where the game keeps its files on this machine (preferences, event log, link socket), and how
// that folder is made and checked before anything is written there.

#include <filesystem>
#include <string>
#include <system_error>

namespace engine {

// The data directory, first match wins: $SLIDEPAINT_DATA_DIR; $XDG_DATA_HOME/slidepaint (absolute
// paths only, as the XDG rules say); $HOME/.local/share/slidepaint; else <temp>/slidepaint with a
// warning, so the game always has somewhere to write. The directory is not created here.
std::filesystem::path DefaultDataDirectory();

// DefaultDataDirectory() / "preferences.sqlite".
std::filesystem::path DefaultPreferencesPath();

// The data folder as PrepareDataFolder found it.
struct DataFolder {
  std::filesystem::path path;
  // The folder exists and belongs to the player: the store may keep progress there.
  bool keepsProgress = false;
  // No other user can reach into it: links may be taken through its socket.
  bool isPrivate = false;
};

// Creates `folder` and its missing parents 0700 whatever the umask, then checks the folder itself.
// One that is a symbolic link, or that users other than the player may write, is unsafe: that is
// logged once, and progress stays there only when the folder (and the link) belong to the player.
// A folder of another user, or one that cannot be made, keeps no progress: that is logged once
// with the folder and the reason, and the game runs without saving rather than scatter the
// player's progress over a second place. An existing folder's mode is left as the player set it.
DataFolder PrepareDataFolder(const std::filesystem::path& folder);

// Creates the directory and its missing parents 0700, whatever the umask. False with `error` set
// when one cannot be made; existing directories are left alone.
bool CreatePrivateDirectories(const std::filesystem::path& directory, std::error_code& error);

// Creates `file` empty with mode 0600, whatever the umask, unless something already has its name
// (that is left alone). False with `error` set only when it was missing and could not be made.
bool CreatePrivateFile(const std::filesystem::path& file, std::error_code& error);

}  // namespace engine
