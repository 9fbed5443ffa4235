#pragma once
// For tests: while it lives, the logging facade dispatches at `level` and what reaches it is kept
// here (optionally also handed on to another logger); the facade is closed again when it goes.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "utilities/logging/DevLog.h"
#include "utilities/logging/ILogger.h"
#include "utilities/logging/LogProvider.h"

namespace BW::Utilities {

class ScopedLogRecording {
 public:
  struct Line {
    Utilities::LogLevel level;
    std::string message;
    friend bool operator==(const Line&, const Line&) = default;
  };

  explicit ScopedLogRecording(Utilities::LogLevel level = LogLevel::All, std::shared_ptr<ILogger> also = nullptr)
      : recorder_(std::make_shared<Recorder>()), also_(std::move(also)) {
    LogProvider::Shared().Add(recorder_);
    if (also_) LogProvider::Shared().Add(also_);
    LogProvider::Shared().SetDispatching(true);
    DevLog::SetLogLevel(level);
  }
  ~ScopedLogRecording() {
    LogProvider::Shared().Remove(recorder_);
    if (also_) LogProvider::Shared().Remove(also_);
    LogProvider::Shared().SetDispatching(false);
    DevLog::SetLogLevel(LogLevel::Off);
  }
  ScopedLogRecording(const ScopedLogRecording&) = delete;
  ScopedLogRecording& operator=(const ScopedLogRecording&) = delete;

  const std::vector<Line>& Lines() const { return recorder_->lines; }

 private:
  struct Recorder final : ILogger {
    std::vector<Line> lines;
    Utilities::LogLevel LogLevel() const override { return Utilities::LogLevel::All; }
    void Log(Utilities::LogLevel level, const LogCategory&, std::string_view message) override {
      lines.push_back({level, std::string(message)});
    }
    void LogException(const LogCategory&, const std::exception& error) override {
      lines.push_back({Utilities::LogLevel::Error, error.what()});
    }
  };
  std::shared_ptr<Recorder> recorder_;
  std::shared_ptr<ILogger> also_;
};

}  // namespace BW::Utilities
