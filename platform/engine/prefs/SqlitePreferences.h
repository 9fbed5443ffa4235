#pragma once
// The shipped preferences store: one SQLite file holding one table of (key, type, value) rows.

#include <filesystem>
#include <memory>

#include "engine/prefs/IPreferences.h"

namespace engine {

// SqlitePreferences: IPreferences over a SQLite file in WAL mode with synchronous=NORMAL, so each
// Set/Delete is its own committed transaction that survives a kill of the process right after the
// call (a power cut may lose the last few commits, never the file). Statements are prepared once.
//
// At open the file is checked whole (it is small). One that is not a readable database (garbage,
// truncated, scrambled, another format) is renamed to "<name>.damaged-<UTC timestamp>" next to it
// together with its write-ahead log, never deleted, reported through LogError with both paths, and
// a fresh file takes its place. A file that is only busy (another process holds it) is left alone.
// When no file can be opened at all the store runs in memory for the session, with an error logged,
// so the game still plays. A write that fails later is logged and the session goes on. Main thread only.
class SqlitePreferences final : public IPreferences {
 public:
  // Opens DefaultPreferencesPath(), creating its directory.
  SqlitePreferences();
  // Opens or creates the store at file, creating its parent directory.
  explicit SqlitePreferences(std::filesystem::path file);
  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  // The file in use; empty when the store fell back to memory.
  const std::filesystem::path& Path() const;
  // Where a damaged file was moved at open; empty when nothing was set aside.
  const std::filesystem::path& SetAsidePath() const;

  void SetInt(std::string_view key, std::int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  // Every change is already committed when its call returns; nothing is pending here.
  void Save() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
