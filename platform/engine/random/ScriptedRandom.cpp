/*
 * Answers from queues of prepared values, falling back to the low or high end of the range once a
 * queue is empty, and records the calls.
 */
#include "engine/random/ScriptedRandom.h"

#include <optional>

namespace engine {
namespace {

template <class T>
std::optional<T> TakeFront(std::deque<T>& queue) {
  if (queue.empty()) return std::nullopt;
  T value = queue.front();
  queue.pop_front();
  return value;
}

}  // namespace

int ScriptedRandom::Range(int min, int max) {
  intCalls_.push_back({min, max});
  // Queued values are returned unchecked, even outside [min, max).
  if (auto queued = TakeFront(ints_)) return *queued;
  if (whenEmpty_ == EmptyAnswer::Lowest || max <= min) return min;
  return max - 1;
}

float ScriptedRandom::Range(float min, float max) {
  floatCalls_.push_back({min, max});
  if (auto queued = TakeFront(floats_)) return *queued;
  return whenEmpty_ == EmptyAnswer::Lowest ? min : max;
}

float ScriptedRandom::Value() {
  ++valueCalls_;
  // Shares its queue with the float Range, so values must be queued in call order.
  if (auto queued = TakeFront(floats_)) return *queued;
  return whenEmpty_ == EmptyAnswer::Lowest ? 0.0f : 1.0f;
}

}  // namespace engine
