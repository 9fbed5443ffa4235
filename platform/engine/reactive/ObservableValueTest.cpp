/*
 * Exercises ObservableValue by recording what its handlers receive and comparing the whole
 * sequence, so an extra or missing call fails as surely as a wrong value. The cases cover order
 * across handlers, sets made from inside a handler, and the read-only and stream views over one
 * shared state.
 */
#include "engine/reactive/ObservableValue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;

TEST(ObservableValueTest, SubscribeGivesCurrentThenOnlyChangesInOrder) {
  ObservableValue<int> value(3);
  std::vector<std::string> calls;
  auto a = value.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
  // Reading the value back inside the handler proves the store comes before the notification:
  // raised too early, the change to 4 would record "b4/3".
  auto b = value.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v) + "/" + std::to_string(value.Value())); });
  value.SetValue(3);  // same value: silent
  value.SetValue(4);
  a.Disconnect();
  value.SetValue(5);
  value.SetValueAndForceNotify(5);
  EXPECT_THAT(calls, ElementsAre("a3", "b3/3", "a4", "b4/4", "b5/5", "b5/5"));
}

TEST(ObservableValueTest, AChangeASubscriberMakesDuringItsFirstCallReachesItToo) {
  ObservableValue<int> value(15);
  std::vector<int> seen;
  auto clamp = value.Subscribe([&](int v) {
    seen.push_back(v);
    // Subscribing delivers 15, and this set re-enters the handler with 10 because it is already
    // connected. The nested call stops there, since 10 is not above 10.
    if (v > 10) value.SetValue(10);
  });
  value.SetValue(20);
  EXPECT_THAT(seen, ElementsAre(15, 10, 20, 10));
  EXPECT_EQ(value.Value(), 10);

  // A handler that throws on its first call is not left connected.
  EXPECT_THROW((void)value.Subscribe([](int) { throw std::runtime_error("view failed"); }), std::runtime_error);
  value.SetValue(3);
  EXPECT_THAT(seen, ElementsAre(15, 10, 20, 10, 3));
}

TEST(ObservableValueTest, ReadOnlyViewAndStreamSeeTheSameValue) {
  // The held bool is value-initialised, so the stream's first element is false.
  ObservableValue<bool> unlocked;
  const IReadOnlyObservableValue<bool>& view = unlocked;
  std::vector<bool> seen;
  auto stream = view.AsObservable().Subscribe([&](const bool& v) { seen.push_back(v); });
  int changes = 0;
  auto onlyChanges = unlocked.SubscribeToChanges([&](bool) { ++changes; });
  unlocked.SetValue(true);
  unlocked.SetValue(true);
  unlocked.SetValue(false);
  EXPECT_THAT(seen, ElementsAre(false, true, false));
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(view.Value());
}

}  // namespace
}  // namespace engine
