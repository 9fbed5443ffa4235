/*
 * Checks the overlay over a provider backed by a plain map: which side answers a read, what
 * happens to unusable text, and whether updates pass through.
 */
#include "remote/FakeProvider.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "remote/FakeRemoteConfigProvider.h"

namespace BW::Remote {
namespace {

TEST(FakeProviderTest, NamedParametersWinWhileEnabledAndTheRestComesFromTheWrappedProvider) {
  auto remote = std::make_shared<FakeRemoteConfigProvider>();
  remote->Values = {{"count", "3"}, {"flag", "true"}, {"levels_config_id", "2"}};
  // The texts are read as they stand, so the JSON string needs quotes of its own, while "x" is
  // there to fail as a float.
  FakeRemoteValues values{true, {{"count", "9"}, {"flag", "no"}, {"rate", "x"}, {"levels_config_id", "\"Layouts\""}}};
  FakeProvider fake(remote, values);
  auto log = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(log);
  EXPECT_EQ(fake.GetInt("count"), 9);
  EXPECT_FALSE(fake.GetBool("flag"));
  EXPECT_EQ(fake.GetString("other"), "");
  EXPECT_EQ(fake.Get<Gameplay::LevelsConfigId>("levels_config_id"), Gameplay::LevelsConfigId::Layouts);
  remote->Values["rate"] = "0.5";
  EXPECT_FLOAT_EQ(fake.GetFloat("rate"), 0.5f);
  EXPECT_TRUE(log->Contains("Fake remote value 'rate' is \"x\", not a number"));

  // The first overlay took a copy of the list, so this switches off only the one built next.
  values.Enabled = false;
  FakeProvider off(remote, values);
  EXPECT_EQ(off.GetInt("count"), 3);
  EXPECT_TRUE(off.GetBool("flag"));

  int updates = 0;
  auto listener = fake.Updated.Connect([&updates] { ++updates; });
  remote->Updated.Raise();
  EXPECT_EQ(updates, 1);
}

TEST(FakeProviderTest, OnlyTheTrueTextsReadAsTrue) {
  for (const char* yes : {"Yes", "ON", "1", "t", "TRUE", "y"}) EXPECT_TRUE(FakeProvider::IsTrueText(yes)) << yes;
  // " true", "yes " and "onn" show that the whole text must match, not just a part.
  for (const char* no : {"2", "false", " true", "", "yes ", "onn"}) EXPECT_FALSE(FakeProvider::IsTrueText(no)) << no;
}

}  // namespace
}  // namespace BW::Remote
