/*
 * Pins down what a raise calls when handlers connect, disconnect or destroy the signal midway, and
 * how the connection types behave when moved, copied or left behind by their signal. Each test
 * counts or records calls in locals. The results rest on two facts: a raise walks its own copy of
 * the slot list, and connections hold only weak pointers.
 */
#include "engine/core/Signal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;

TEST(SignalTest, HandlersRunInSubscriptionOrderOverASnapshot) {
  Signal<int> signal;
  std::vector<std::string> calls;
  Connection second;
  Connection late;
  auto first = signal.Connect([&](int v) {
    calls.push_back("first " + std::to_string(v));
    // Removed during the raise: still called by it. Added during the raise: not called by it.
    second.Disconnect();
    // This handler runs on both raises, so without the check the second would add another "late"
    // and the final count would be 3, not 2.
    if (!late.Connected()) late = signal.Connect([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  second = signal.Connect([&](int v) { calls.push_back("second " + std::to_string(v)); });

  signal.Raise(1);
  EXPECT_THAT(calls, ElementsAre("first 1", "second 1"));
  calls.clear();
  signal(2);
  EXPECT_THAT(calls, ElementsAre("first 2", "late 2"));
  EXPECT_EQ(signal.HandlerCount(), 2u);
}

TEST(SignalTest, HandlerMayDisconnectItselfWhileBeingCalled) {
  Signal<> signal;
  int manual = 0;
  int scoped = 0;
  int after = 0;
  Connection self;
  self = signal.Connect([&] {
    ++manual;
    // The raise's snapshot still owns the slot, so the running lambda and its captures survive
    // their removal from the list.
    self.Disconnect();
  });
  std::optional<ScopedConnection> own;
  own.emplace(signal.Connect([&] {
    ++scoped;
    own.reset();  // destroys the very handler's connection mid-call
  }));
  auto rest = signal.Connect([&] { ++after; });

  signal.Raise();
  signal.Raise();
  EXPECT_EQ(manual, 1);
  EXPECT_EQ(scoped, 1);
  EXPECT_EQ(after, 2);
  EXPECT_FALSE(self.Connected());
}

TEST(SignalTest, ScopedConnectionsAndBagsDisconnectWhenTheyGo) {
  Signal<int> signal;
  int sum = 0;
  auto add = [&](int v) { sum += v; };
  {
    ScopedConnection scoped = signal.Connect(add);
    ScopedConnection moved = std::move(scoped);  // the move carries the subscription, it does not drop it
    signal.Raise(1);
    // The new handler connects before the old one is dropped, so the count goes from 1 to 2 and
    // back to 1.
    moved = signal.Connect(add);  // reassignment drops the old subscription
    EXPECT_EQ(signal.HandlerCount(), 1u);
    // The temporary dies at the end of this statement. Release empties it first, so its destructor
    // has nothing to disconnect.
    Connection kept = ScopedConnection(signal.Connect(add)).Release();
    EXPECT_TRUE(kept.Connected());
    kept.Disconnect();
  }
  EXPECT_EQ(signal.HandlerCount(), 0u);
  EXPECT_EQ(sum, 1);

  ConnectionBag bag;
  bag += signal.Connect(add);
  bag.Add(signal.Connect(add));
  signal.Raise(10);
  bag.Clear();
  signal.Raise(100);
  // 1 from the first raise, then 10 for each of the two bag entries. The raise of 100 comes after
  // Clear and adds nothing.
  EXPECT_EQ(sum, 21);
  EXPECT_TRUE(bag.Empty());
}

TEST(SignalTest, ConnectionsMayOutliveTheSignal) {
  auto signal = std::make_unique<Signal<>>();
  Connection plain = signal->Connect([] {});
  Connection copy = plain;
  ScopedConnection scoped = signal->Connect([] {});
  ConnectionBag bag;
  bag += signal->Connect([] {});
  EXPECT_TRUE(copy.Connected());

  // Frees the only lasting owner of the slot list, so the weak pointers in every connection expire
  // together.
  signal.reset();
  EXPECT_FALSE(plain.Connected());
  EXPECT_FALSE(scoped.Connected());
  plain.Disconnect();
  copy.Disconnect();
  scoped.Disconnect();
  bag.Clear();  // and the scoped one's destructor at scope end: none of these may touch the dead signal
}

TEST(SignalTest, OwnerMayBeDestroyedByAHandlerMidRaise) {
  struct Model {
    Signal<> Changed;
  };
  auto model = std::make_unique<Model>();
  int later = 0;
  // Destroys the Signal while its Raise is running. The loop goes on because it reads only the
  // local snapshot from there.
  auto a = model->Changed.Connect([&] { model.reset(); });
  auto b = model->Changed.Connect([&] { ++later; });
  model->Changed.Raise();
  EXPECT_EQ(model, nullptr);
  EXPECT_EQ(later, 1);  // the snapshot keeps the remaining handlers alive
}

TEST(SignalTest, DisconnectIsIdempotentAndDisconnectAllClears) {
  Signal<> signal;
  int calls = 0;
  Connection c = signal.Connect([&] { ++calls; });
  Connection copy = c;
  c.Disconnect();
  c.Disconnect();
  // The copy keeps its own weak pointers, but the slot is already freed, so locking it yields null
  // and nothing is removed.
  copy.Disconnect();
  auto other = signal.Connect([&] { ++calls; });
  signal.DisconnectAll();
  signal.Raise();
  EXPECT_EQ(calls, 0);
  // DisconnectAll drops the slots, so the connection reads as dead although the signal still
  // exists.
  EXPECT_FALSE(other.Connected());
}

}  // namespace
}  // namespace engine
