/*
 * Exercises the profile service over an in-memory save with scripted random digits, and the name
 * validator on its own. The first test follows one service from its default name through seeded
 * bots to change events. The second checks whole names against the length limits, then feeds
 * single keystrokes into a nearly full text.
 */
#include "rating/ProfileService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/PrefsSaveService.h"
#include "core/SaveKeys.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/random/ScriptedRandom.h"

namespace BW::Rating {
namespace {

// Fixture whose members the services refer to, so it must outlive every service made from it. Ten
// names and four avatars bound what the bots can draw.
struct Profiles {
  // The three queued values become the digits of the default name, in this order.
  Profiles() {
    random.QueueInt(0);
    random.QueueInt(4);
    random.QueueInt(2);
    settings.InitialProfileId = 1;
    for (int i = 0; i < 10; ++i) settings.Names.push_back("Name" + std::to_string(i));
  }
  ProfileService Make() {
    // Reads the ball through the fixture on each call, so a test can change the avatar after the
    // service is built.
    return ProfileService(settings, std::make_shared<AvatarProvider>(std::vector<std::string>{"a", "b", "c", "d"},
                                                                     [this] { return ball; }),
                          save, &ballChanged, random);
  }
  Core::PrefsSaveService save{std::make_shared<engine::MemoryPreferences>()};
  engine::ScriptedRandom random;
  BotProfilesSettings settings;
  engine::Signal<> ballChanged;
  std::int32_t ball = 1;
};

TEST(ProfileServiceTest, DefaultNameOnceBotsFromTheSeedAndTheBallAsAvatar) {
  Profiles p;
  ProfileService service = p.Make();
  EXPECT_EQ(p.save.LoadString(Core::RatingSaveKeys::PLAYER_NAME, ""), "Player042");
  // The second service finds the key already stored and draws no digits, which matters because
  // only three were queued.
  EXPECT_EQ(p.Make().GetPlayerData().Name, "Player042") << "an existing name is kept";

  const auto bots = service.GetBotsProfileData(8, 77);
  EXPECT_EQ(bots, service.GetBotsProfileData(8, 77));
  // A neighbouring seed must give different rows; equality compares the full lists, so a changed
  // name or icon is enough.
  EXPECT_NE(bots, service.GetBotsProfileData(8, 78));
  ASSERT_EQ(bots.size(), 8u);
  std::set<std::string> names;
  for (std::size_t i = 0; i < bots.size(); ++i) {
    EXPECT_EQ(bots[i].ID, static_cast<std::int32_t>(i) + 1);
    EXPECT_GE(bots[i].IconId, 0);
    EXPECT_LT(bots[i].IconId, 4);
    names.insert(bots[i].Name);
  }
  EXPECT_EQ(names.size(), 8u) << "drawn without repeats";
  // Twelve bots from ten names: the last two take the shuffled names at indexes 0 and 1 again.
  EXPECT_EQ(service.GetBotsProfileData(12, 77).size(), 12u) << "a short name list repeats, never reads past its end";

  std::vector<ProfileData> changes;
  engine::ScopedConnection c = service.ProfileDataChanged.Connect([&](const ProfileData& d) { changes.push_back(d); });
  p.ball = 3;
  // Raising the signal carries no data; the service answers by reading ball 3 and the stored name
  // itself.
  p.ballChanged.Raise();
  service.SavePlayerName("Ann");
  EXPECT_EQ(changes, (std::vector<ProfileData>{{0, 3, "Player042"}, {0, 3, "Ann"}}));
}

TEST(ProfileServiceTest, NamesAreThreeToTenUnitsAndKeystrokesAreFiltered) {
  PlayerNameValidator validator;
  struct Case {
    std::string name;
    bool ok;
    NameValidationError error;
  };
  // Lengths sit on both sides of the limits: 2 and 3, 10 and 11. The Cyrillic name takes 16 bytes
  // but only 8 units, so a byte count would reject it. Three line breaks pass the length checks
  // and fail only on content.
  for (const Case& c : {Case{"Abc", true, NameValidationError::None}, Case{"Ab", false, NameValidationError::MinLength},
                        Case{"Abcdefghij", true, NameValidationError::None},
                        Case{"Abcdefghijk", false, NameValidationError::MaxLength},
                        Case{"Ивановна", true, NameValidationError::None},
                        Case{"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80x", false,
                             NameValidationError::MaxLength},  // five emoji are ten UTF-16 units
                        Case{"\n\n\n", false, NameValidationError::InvalidCharacters}}) {
    NameValidationError error = NameValidationError::None;
    EXPECT_EQ(validator.Validate(c.name, error), c.ok) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
  std::vector<NameValidationError> errors;
  engine::ScopedConnection c = validator.InputErrorOccured.Connect([&](NameValidationError e) { errors.push_back(e); });
  // Nine units leave room for exactly one more: x goes in at index 3 and moves the position to 4,
  // then y meets a full text and raises the only error.
  std::u32string text = U"Abcdefghi";
  std::size_t position = 3;
  EXPECT_EQ(validator.Validate(text, position, U' '), 0u);
  EXPECT_TRUE(errors.empty()) << "a space is dropped silently";
  EXPECT_EQ(validator.Validate(text, position, U'x'), U'x');
  EXPECT_EQ(text, U"Abcxdefghi");
  EXPECT_EQ(position, 4u);
  EXPECT_EQ(validator.Validate(text, position, U'y'), 0u);
  EXPECT_EQ(text, U"Abcxdefghi");
  EXPECT_EQ(errors, (std::vector<NameValidationError>{NameValidationError::MaxLength}));
}

}  // namespace
}  // namespace BW::Rating
