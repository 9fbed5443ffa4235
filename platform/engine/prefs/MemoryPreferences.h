#pragma once
// An in-memory IPreferences for tests and tools: the same semantics as the file store, no file.

#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "engine/prefs/IPreferences.h"

namespace engine {

// MemoryPreferences: keys are exact and case-sensitive; a value keeps the type it was set with and
// a get of another type gives the caller's default. Save() counts calls so tests can see flushes.
class MemoryPreferences final : public IPreferences {
 public:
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
  void Save() override { ++saveCount_; }
  std::string WriteProblem() const override { return {}; }

  // How many times Save() was called.
  int SaveCount() const { return saveCount_; }
  // How many keys are stored.
  std::size_t Count() const { return values_.size(); }

 private:
  using Value = std::variant<std::int32_t, float, std::string>;
  std::map<std::string, Value, std::less<>> values_;
  int saveCount_ = 0;
};

}  // namespace engine
