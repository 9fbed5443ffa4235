#pragma once
// The engine console: log, warning, error and exception entries go to one replaceable sink.
// The default sink writes to stderr. Tests install a CapturingLogSink to read what was written.
// Safe to call from any thread; the sink is called under a lock, so it must not log itself. Logging
// never throws: a sink that throws loses that one message.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

std::string_view ToString(LogLevel level);

class ILogSink {
 public:
  virtual ~ILogSink() = default;
  virtual void Write(LogLevel level, std::string_view message) = 0;
};

// Writes "level: message" lines to stderr.
class ConsoleLogSink final : public ILogSink {
 public:
  void Write(LogLevel level, std::string_view message) override;
};

// Keeps every entry in memory; for tests.
class CapturingLogSink final : public ILogSink {
 public:
  struct Entry {
    LogLevel level;
    std::string message;
  };
  void Write(LogLevel level, std::string_view message) override;
  std::vector<Entry> Entries() const;
  // True when some entry of the level contains the text.
  bool Contains(std::string_view text, LogLevel level) const;
  bool Contains(std::string_view text) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

// Replaces the process-wide sink; returns the previous one. nullptr restores the console sink.
std::shared_ptr<ILogSink> SetLogSink(std::shared_ptr<ILogSink> sink);

void Log(LogLevel level, std::string_view message);
inline void LogInfo(std::string_view message) { Log(LogLevel::Info, message); }
inline void LogWarning(std::string_view message) { Log(LogLevel::Warning, message); }
inline void LogError(std::string_view message) { Log(LogLevel::Error, message); }
inline void LogException(std::string_view message) { Log(LogLevel::Exception, message); }

// Installs a sink for the lifetime of the object and restores the previous one after.
class ScopedLogSink {
 public:
  explicit ScopedLogSink(std::shared_ptr<ILogSink> sink) : previous_(SetLogSink(std::move(sink))) {}
  ~ScopedLogSink() { SetLogSink(std::move(previous_)); }
  ScopedLogSink(const ScopedLogSink&) = delete;
  ScopedLogSink& operator=(const ScopedLogSink&) = delete;

 private:
  std::shared_ptr<ILogSink> previous_;
};

}  // namespace engine
