/*
 * Passes each message to one process-wide sink. Log and SetLogSink take the same mutex, so a sink
 * is not swapped in the middle of a write. CapturingLogSink has a mutex of its own, which lets a
 * test read entries while other threads log.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {
// Function-local statics are built on first use, so logging also works during another file's
// static initialisation.
std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<ILogSink>& CurrentSink() {
  static std::shared_ptr<ILogSink> sink = std::make_shared<ConsoleLogSink>();
  return sink;
}
}  // namespace

std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "?";
}

void ConsoleLogSink::Write(LogLevel level, std::string_view message) {
  // A string_view need not end in a null character, so the lengths are passed explicitly.
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(ToString(level).size()), ToString(level).data(),
               static_cast<int>(message.size()), message.data());
}

void CapturingLogSink::Write(LogLevel level, std::string_view message) {
  std::lock_guard lock(mutex_);
  entries_.push_back({level, std::string(message)});
}

std::vector<CapturingLogSink::Entry> CapturingLogSink::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

bool CapturingLogSink::Contains(std::string_view text, LogLevel level) const {
  std::lock_guard lock(mutex_);
  for (const auto& e : entries_)
    if (e.level == level && e.message.find(text) != std::string::npos) return true;
  return false;
}

bool CapturingLogSink::Contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (const auto& e : entries_)
    if (e.message.find(text) != std::string::npos) return true;
  return false;
}

void CapturingLogSink::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

std::shared_ptr<ILogSink> SetLogSink(std::shared_ptr<ILogSink> sink) {
  std::lock_guard lock(SinkMutex());
  if (!sink) sink = std::make_shared<ConsoleLogSink>();
  // The old sink goes back to the caller, so if the caller drops it, its destructor runs after the
  // lock is released.
  return std::exchange(CurrentSink(), std::move(sink));
}

void Log(LogLevel level, std::string_view message) {
  std::lock_guard lock(SinkMutex());
  // Logging runs in destructors and noexcept paths (an unobserved task failure is reported from
  // its state's destructor), so a sink that throws must not take the program down with it.
  try {
    CurrentSink()->Write(level, message);
  } catch (...) {
    // Writes straight to stderr, because calling Log here would lock the mutex this thread already
    // holds.
    std::fputs("log sink failed; message dropped\n", stderr);
  }
}

}  // namespace engine
