#pragma once
// The engine's key-value preferences store: one flat namespace of case-sensitive text keys holding
// int32, float or text values. Shared by the save service and by code that writes the store directly.
//
// Contract: every Set and every Delete is committed before the call returns true, so a value
// survives a kill of the process right after. A call that returns false was not committed (the disk
// is full, the file read-only, ...): the value is still seen by reads in this session, WriteProblem()
// says why, and the store tries to write again at the next change. A missing key, or a key holding
// another type, gives the caller's default; no read ever throws. Save() is kept for callers that
// flush explicitly and is cheap. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class IPreferences {
 public:
  virtual ~IPreferences() = default;

  virtual bool SetInt(std::string_view key, std::int32_t value) = 0;
  virtual bool SetFloat(std::string_view key, float value) = 0;
  virtual bool SetString(std::string_view key, std::string_view value) = 0;
  // Stores value unless the key already holds a larger integer, deciding and writing in one
  // transaction, so a process holding an older copy can never lower what another one stored.
  virtual bool SetIntAtLeast(std::string_view key, std::int32_t value) = 0;

  virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual bool DeleteKey(std::string_view key) = 0;
  virtual bool DeleteAll() = 0;
  virtual void Save() = 0;

  // Why changes do not reach the disk, in words a player can read ("the disk is full"); empty
  // while every change is committed.
  virtual std::string WriteProblem() const = 0;
};

}  // namespace engine
