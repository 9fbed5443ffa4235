#pragma once

#include <deque>
#include <vector>

#include "engine/random/IRandom.h"

namespace engine {

// ScriptedRandom: a test double for IRandom. Queued values are handed out in order as they are
// (ints to Range(int, int), floats to Range(float, float) and Value()), so a test scripts exactly
// what the code under test draws. With its queue empty it answers at one end of the range, chosen
// by SetEmptyAnswer: Lowest (min, 0) or Highest (max - 1 for ints, max for floats, 1 for Value).
// Every call's arguments are recorded.
class ScriptedRandom final : public IRandom {
 public:
  enum class EmptyAnswer { Lowest, Highest };
  struct IntCall {
    int min;
    int max;
  };
  struct FloatCall {
    float min;
    float max;
  };

  ScriptedRandom() = default;
  explicit ScriptedRandom(EmptyAnswer whenEmpty) : whenEmpty_(whenEmpty) {}

  void QueueInt(int value) { ints_.push_back(value); }
  void QueueFloat(float value) { floats_.push_back(value); }
  void SetEmptyAnswer(EmptyAnswer whenEmpty) { whenEmpty_ = whenEmpty; }

  int Range(int min, int max) override;
  float Range(float min, float max) override;
  float Value() override;

  const std::vector<IntCall>& IntCalls() const { return intCalls_; }
  const std::vector<FloatCall>& FloatCalls() const { return floatCalls_; }
  int ValueCalls() const { return valueCalls_; }
  bool QueuesEmpty() const { return ints_.empty() && floats_.empty(); }

 private:
  EmptyAnswer whenEmpty_ = EmptyAnswer::Lowest;
  std::deque<int> ints_;
  std::deque<float> floats_;
  std::vector<IntCall> intCalls_;
  std::vector<FloatCall> floatCalls_;
  int valueCalls_ = 0;
};

}  // namespace engine
