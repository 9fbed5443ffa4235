#pragma once
// The shipped preferences store: one SQLite file holding one table of (key, type, value) rows.

#include <filesystem>
#include <memory>

#include "engine/prefs/IPreferences.h"

namespace engine {

// SqlitePreferences: IPreferences over a SQLite file in WAL mode with synchronous=NORMAL, so each
// Set/Delete is its own committed transaction that survives a kill of the process right after the
// call (a power cut may lose the last few commits, never the file). Statements are prepared once;
// checkpoints run on a thread of their own, so no write on the main thread waits for one.
//
// At open the file is checked whole (it is small). Only a file SQLite reports as corrupt or as not
// a database is renamed to "<name>.damaged-<UTC timestamp>" next to it together with its log,
// never deleted, reported through LogError with both paths, and a fresh file takes its place.
// Anything else that stops writing (a full disk, a read-only file or folder, a log that is not a
// file, another process holding the file) is the machine's problem, not the file's: the file stays
// where it is, its values are read (read-only), WriteProblem() says why, LogError says it once,
// and every later change is kept in memory and tried on the file again, so the session's changes
// reach it once it can be written. When nothing can be read the store starts empty the same way.
// Main thread only.
class SqlitePreferences final : public IPreferences {
 public:
  // Opens DefaultPreferencesPath(), creating its directory.
  SqlitePreferences();
  // Opens or creates the store at file, creating its parent directory.
  explicit SqlitePreferences(std::filesystem::path file);
  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  // The file whose values are served; empty when none could be read.
  const std::filesystem::path& Path() const;
  // Where a damaged file was moved at open; empty when nothing was set aside.
  const std::filesystem::path& SetAsidePath() const;

  bool SetInt(std::string_view key, std::int32_t value) override;
  bool SetFloat(std::string_view key, float value) override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool SetIntAtLeast(std::string_view key, std::int32_t value) override;

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

  bool HasKey(std::string_view key) const override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;
  // Every change is already committed when its call returns; nothing is pending here.
  void Save() override;
  std::string WriteProblem() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
