#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/async/Task.h"

namespace engine {
namespace {

class ThrowingSink final : public ILogSink {
 public:
  void Write(LogLevel, std::string_view) override {
    ++calls;
    throw std::runtime_error("disk full");
  }
  int calls = 0;
};

Task<> FailAtOnce() {
  throw std::runtime_error("nobody looked");
  co_return;
}

// An unobserved task failure is reported from a destructor, where a throwing sink would terminate.
TEST(LogTest, ASinkThatThrowsNeverEscapesTheCaller) {
  auto sink = std::make_shared<ThrowingSink>();
  ScopedLogSink scoped(sink);
  EXPECT_NO_THROW(LogError("first"));
  { auto dropped = FailAtOnce(); }
  EXPECT_EQ(sink->calls, 2);
}

}  // namespace
}  // namespace engine
