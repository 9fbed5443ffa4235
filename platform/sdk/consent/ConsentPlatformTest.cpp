/*
 * Drives LocalConsentPlatform over an in-memory store and a form whose answer the test gives by
 * hand. The tests follow the order of a launch: the information update first, then the form. A
 * second platform built on the same store plays the next launch, so whatever it knows of the
 * earlier answer must have come from the store.
 */
#include "sdk/consent/ConsentPlatform.h"

#include <gtest/gtest.h>

#include "engine/prefs/MemoryPreferences.h"

namespace sdk::consent {
namespace {

// The player's answer, given when the test says.
struct HeldForm final : IConsentForm {
  bool available = true;
  std::function<void(bool)> answer;
  // Keeps the callback instead of calling it, so the popup counts as open until the test calls
  // `answer`. When unavailable it drops the callback, as the interface demands of a form that
  // returns false.
  bool Show(std::function<void(bool)> answered) override {
    if (available) answer = std::move(answered);
    return available;
  }
};

TEST(ConsentPlatformTest, StatusFollowsTheUpdateAndTheKeptAnswer) {
  auto store = std::make_shared<engine::MemoryPreferences>();
  auto form = std::make_shared<HeldForm>();
  LocalConsentPlatform platform(store, form, {});
  EXPECT_EQ(platform.GetConsentStatus(), ConsentStatus::Unknown);
  EXPECT_FALSE(platform.CanRequestAds());

  std::vector<std::string> results;
  const auto record = [&results](std::optional<FormError> error) { results.push_back(error ? error->message : "ok"); };
  platform.RequestConsentInfoUpdate(false, record);
  EXPECT_EQ(platform.GetConsentStatus(), ConsentStatus::Required);
  platform.LoadAndShowConsentFormIfRequired(record);
  EXPECT_EQ(results, std::vector<std::string>{"ok"});  // the update; the form waits for the player
  form->answer(false);
  EXPECT_EQ(platform.GetConsentStatus(), ConsentStatus::Obtained);
  EXPECT_FALSE(platform.CanRequestAds());

  // The new object has had no update yet, so the update must be repeated before the kept refusal
  // shows up as Obtained.
  LocalConsentPlatform nextLaunch(store, form, {});
  nextLaunch.RequestConsentInfoUpdate(false, record);
  EXPECT_EQ(nextLaunch.GetConsentStatus(), ConsentStatus::Obtained);
  nextLaunch.LoadAndShowConsentFormIfRequired(record);
  EXPECT_EQ(nextLaunch.FormsShown(), 0);
  EXPECT_FALSE(nextLaunch.CanRequestAds());
}

TEST(ConsentPlatformTest, AFormThatCannotBeShownIsAFormErrorAndNothingIsKept) {
  auto store = std::make_shared<engine::MemoryPreferences>();
  auto form = std::make_shared<HeldForm>();
  form->available = false;
  LocalConsentPlatform platform(store, form, {});
  platform.RequestConsentInfoUpdate(false, nullptr);
  std::optional<FormError> error;
  // With the default options the completion has run by the time the call returns, so the captured
  // local can be checked straight away.
  platform.LoadAndShowConsentFormIfRequired([&error](std::optional<FormError> e) { error = e; });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, LocalConsentPlatform::kFormUnavailable);
  EXPECT_FALSE(store->HasKey(LocalConsentPlatform::kChoiceKey));
  EXPECT_EQ(platform.GetConsentStatus(), ConsentStatus::Required);
}

}  // namespace
}  // namespace sdk::consent
