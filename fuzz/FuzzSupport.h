#pragma once
// What the fuzz targets share: the input as text, checks that stop the run with a message (libFuzzer
// then saves the input as a crash), and a quiet console, since every refused input logs a line.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/core/Log.h"

namespace BW::Fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A broken promise of the code under test, not a refused input.
[[noreturn]] inline void Fail(std::string_view what, std::string_view detail = {}) {
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  if (!detail.empty()) {
    // Bounded: the detail may be a whole hostile input.
    const int shown = static_cast<int>(detail.size() < 400 ? detail.size() : 400);
    std::fprintf(stderr, "  %.*s%s\n", shown, detail.data(), detail.size() > 400 ? "..." : "");
  }
  std::abort();
}

inline void Require(bool ok, std::string_view what, std::string_view detail = {}) {
  if (!ok) Fail(what, detail);
}

// Drops every console entry for the life of the object; a target holds one in a function static.
class QuietLog {
 public:
  QuietLog() : scoped_(std::make_shared<Discard>()) {}

 private:
  struct Discard final : engine::ILogSink {
    void Write(engine::LogLevel, std::string_view) override {}
  };
  engine::ScopedLogSink scoped_;
};

}  // namespace BW::Fuzz
