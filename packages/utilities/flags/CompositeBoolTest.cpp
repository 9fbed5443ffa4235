/*
 * Checks when a composite flips, how often it reports a flip, and how dependencies are detached
 * from it. Counted pairs a composite with a counter on its Changed signal, which lets a test tell
 * a real flip from a mere re-evaluation.
 */
#include "utilities/flags/CompositeBool.h"

#include <gtest/gtest.h>

namespace BW::Utilities {
namespace {

struct Counted {
  CompositeBool flag;
  int changes = 0;
  // Must stay below flag and changes: members are built in declaration order, and this one
  // connects to the flag and counts into changes. It is also destroyed first, before the signal it
  // is connected to.
  engine::ScopedConnection connection = flag.Changed.Connect([this] { ++changes; });
  explicit Counted(bool defaultValue) : flag(defaultValue) {}
};

TEST(ObservableBoolTest, RaisesOnlyWhenTheValueFlips) {
  ObservableBool value;
  int changes = 0;
  engine::ScopedConnection c = value.Changed.Connect([&] { ++changes; });
  value.SetValue(false);
  EXPECT_EQ(changes, 0);
  value.SetValue(true);
  value.SetValue(true);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(value);
}

TEST(CompositeBoolTest, IsTheAndOfItsDependenciesOrTheDefault) {
  Counted c(true);
  EXPECT_TRUE(c.flag);
  auto dependency = c.flag.GetDependency(false);
  EXPECT_FALSE(c.flag);
  EXPECT_EQ(c.changes, 1);
  auto second = c.flag.GetDependency(true);
  // The other dependency is still false, so adding a true one leaves the result false and raises
  // nothing.
  EXPECT_EQ(c.changes, 1);
  dependency->SetValue(true);
  EXPECT_TRUE(c.flag);
  EXPECT_EQ(c.changes, 2);
  second->SetValue(false);
  EXPECT_FALSE(c.flag);
  c.flag.Release(second);
  EXPECT_TRUE(c.flag);
  // The four flips: false with the first dependency, true when it is switched, false through the
  // second, true once the second is released.
  EXPECT_EQ(c.changes, 4);
}

TEST(CompositeBoolTest, ReleasingTheLastDependencyFallsBackToTheDefault) {
  Counted c(false);
  auto dependency = c.flag.GetDependency(true);
  EXPECT_TRUE(c.flag);
  c.flag.Release(dependency);
  EXPECT_FALSE(c.flag);
  // One flip to true on adding the dependency and one back to the default on releasing it.
  EXPECT_EQ(c.changes, 2);
  dependency->SetValue(false);  // detached: no effect
  dependency->SetValue(true);
  EXPECT_EQ(c.changes, 2);
}

TEST(CompositeBoolTest, OwnerGetsOneDependencyUntilReleased) {
  Counted c(true);
  // Only the address of this variable matters, as the key; its value is not read.
  const int owner = 0;
  auto first = c.flag.GetDependency(&owner, false);
  auto again = c.flag.GetDependency(&owner, true);
  EXPECT_EQ(first, again);
  EXPECT_FALSE(c.flag);

  const int stranger = 0;
  c.flag.Release(&stranger);
  // Still the single flip from the first request: an unknown owner returns before anything is
  // evaluated.
  EXPECT_EQ(c.changes, 1);

  c.flag.Release(&owner);
  EXPECT_TRUE(c.flag);
  // first is still held here, so the new dependency cannot be allocated at its address and compare
  // equal by accident.
  EXPECT_NE(c.flag.GetDependency(&owner, true), first);
}

TEST(CompositeBoolTest, ReleasingAnOwnersChildAlsoDropsTheOwnerEntry) {
  Counted c(true);
  const int owner = 0;
  auto child = c.flag.GetDependency(&owner, false);
  c.flag.Release(child);
  EXPECT_TRUE(c.flag);
  // The owner gets a live dependency again, not the detached one.
  auto fresh = c.flag.GetDependency(&owner, false);
  EXPECT_NE(fresh, child);
  EXPECT_FALSE(c.flag);
}

TEST(CompositeBoolTest, DependencyMayOutliveTheComposite) {
  std::shared_ptr<ObservableBool> kept;
  {
    CompositeBool flag;
    kept = flag.GetDependency(true);
  }
  kept->SetValue(false);  // must not reach the destroyed composite
  EXPECT_FALSE(kept->Value());
}

}  // namespace
}  // namespace BW::Utilities
