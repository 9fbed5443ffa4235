/*
 * Opens the settings screen in a simulated scene over in-memory preferences and works it as a
 * player would. The sound and vibration fakes write to the same preferences that the screen reads,
 * so a tap can be followed from the switch to the stored key. SettingsRig holds the services and
 * builds the scene on Open; the tests then check switches, knob positions, raised feedback, opened
 * links and closing.
 */
#include "ui/settings/SettingsScreen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/PrefsSaveService.h"
#include "core/SaveKeys.h"
#include "engine/app/UrlRegistry.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/prefs/MemoryPreferences.h"
#include "screen/ScreenTestSupport.h"
#include "ui/GamePopupTemplates.h"
#include "ui/UiTestSupport.h"

namespace BW::Ui::Settings {
namespace {

using SaveKeys = Core::PlayerPreferenceKeys;
using Screen::FeedbackType;

// Stores the switches as the real services do, through the player's preferences.
class StoringSound final : public Screen::ISoundService {
 public:
  explicit StoringSound(std::shared_ptr<Core::IPlayerPreferences> prefs) : prefs_(std::move(prefs)) {}
  bool IsMusicEnabled() const override { return prefs_->IsMusicEnabled(); }
  void SetMusicEnabled(bool value) override { prefs_->SetMusicEnabled(value); }
  bool IsSoundEnabled() const override { return prefs_->IsSoundEnabled(); }
  void SetSoundEnabled(bool value) override { prefs_->SetSoundEnabled(value); }
  void StopAllSoundById(Screen::SoundId) override {}
  void PlayBackgroundMusic() override {}
  void StopBackgroundMusic() override {}
  void PlaySoundById(Screen::SoundId, engine::CancellationToken) override {}
  void PlayCustom(const Screen::Sound&, engine::CancellationToken) override {}
  void Mute(bool) override {}

 private:
  std::shared_ptr<Core::IPlayerPreferences> prefs_;
};

// The support flag only answers IsSupport; SetIsOn stores its value regardless. On a device
// without vibration it is therefore the hidden row that keeps the key from being written.
class StoringVibration final : public Screen::IVibrationService {
 public:
  StoringVibration(std::shared_ptr<Core::IPlayerPreferences> prefs, bool supported) : prefs_(std::move(prefs)), supported_(supported) {}
  bool IsOn() const override { return prefs_->IsVibroEnabled(); }
  void SetIsOn(bool value) override { prefs_->SetVibroEnabled(value); }
  bool IsSupport() const override { return supported_; }
  void Vibrate(Screen::HapticPreset) override {}
  void Vibrate(FeedbackType, engine::CancellationToken, Screen::HapticPreset) override {}
  void VibrateConstant(float, float, float) override {}
  void Stop() override {}

 private:
  std::shared_ptr<Core::IPlayerPreferences> prefs_;
  bool supported_;
};

// Set preferences and vibrationSupported before Open, since the screen reads them while it starts;
// `screen` is null until then. `ui` is declared after the services and the list of opened links,
// so it is destroyed before them.
struct SettingsRig {
  std::shared_ptr<engine::MemoryPreferences> store = std::make_shared<engine::MemoryPreferences>();
  std::shared_ptr<Core::PrefsSaveService> save = std::make_shared<Core::PrefsSaveService>(store);
  std::shared_ptr<Core::PlayerPreferences> prefs =
      std::make_shared<Core::PlayerPreferences>(save, Core::DefaultPlayerPreferences::Shipped("test"));
  std::shared_ptr<Screen::Testing::RecordingFeedback> feedback = std::make_shared<Screen::Testing::RecordingFeedback>();
  std::shared_ptr<engine::UrlRegistry> urls = std::make_shared<engine::UrlRegistry>();
  std::vector<std::string> opened;
  bool vibrationSupported = true;

  std::unique_ptr<Testing::UiScene> ui;
  SettingsScreen* screen = nullptr;

  void Open() {
    // Records the address instead of opening a browser, which lets a test compare the links and
    // their order.
    urls->RegisterScheme("https", [this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    ui = std::make_unique<Testing::UiScene>([this](engine::Container& c) {
      c.Bind<Core::IPlayerPreferences>().FromInstance(std::static_pointer_cast<Core::IPlayerPreferences>(prefs));
      c.Bind<Screen::ISoundService>().FromInstance(std::static_pointer_cast<Screen::ISoundService>(std::make_shared<StoringSound>(prefs)));
      c.Bind<Screen::IVibrationService>().FromInstance(
          std::static_pointer_cast<Screen::IVibrationService>(std::make_shared<StoringVibration>(prefs, vibrationSupported)));
      auto device = std::make_shared<Screen::Testing::FakeSystemInfo>();
      device->appVersion = "1.4.2 (57)";
      c.Bind<Core::ISystemInfo>().FromInstance(std::static_pointer_cast<Core::ISystemInfo>(device));
      c.Bind<Screen::IFeedbackService>().FromInstance(std::static_pointer_cast<Screen::IFeedbackService>(feedback));
      c.Bind<engine::UrlRegistry>().FromInstance(urls);
    });
    RegisterGamePopupTemplates(*ui->templates);
    ui->controller->StackScreen<SettingsScreen>("SettingsScreen", {}, [this](SettingsScreen& s) { screen = &s; });
    // These 0.3 s let the screen start and outlast the knob's 0.05 s slide, so the tests begin
    // with the knobs at rest.
    ui->Frames(30);
  }
  ToggleButton& Toggle(const engine::Ref<SettingsPanel>& row) const { return *row->toggleBtn.Get(); }
  void Tap(const engine::Ref<SettingsPanel>& row) const { Toggle(row).toggleButton->Press(); }
  float KnobX(const engine::Ref<SettingsPanel>& row) const { return Toggle(row).toggleHandler->AnchoredPosition().x; }
  // Pass the opposite of the expected value as the fallback: a key that was never written then
  // fails the check instead of passing by luck.
  bool Stored(std::string_view key, bool fallback) const { return save->LoadBool(key, fallback); }
};

class SettingsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Testing::LoadEnglishTexts());
  }
};

TEST_F(SettingsScreenTest, OneSoundTapSwitchesEffectsAndMusicTogether) {
  SettingsRig rig;
  // The two flags start out different on purpose. This shows that the row follows the effects flag
  // alone, and that a tap sets both to one value; flipping each would leave them apart.
  rig.prefs->SetSoundEnabled(false);
  rig.prefs->SetMusicEnabled(true);
  rig.Open();
  ASSERT_NE(rig.screen, nullptr);
  EXPECT_FALSE(rig.screen->sound->Active());
  EXPECT_FLOAT_EQ(rig.KnobX(rig.screen->sound), -46.5f);

  for (bool expected : {true, false}) {
    rig.Tap(rig.screen->sound);
    // 0.1 s, twice the length of the slide, so the knob has reached its end: 46.5 for on, -46.5
    // for off.
    rig.ui->Frames(10);
    EXPECT_EQ(rig.screen->sound->Active(), expected);
    EXPECT_EQ(rig.Stored(SaveKeys::SOUND_ENABLED_KEY, !expected), expected);
    EXPECT_EQ(rig.Stored(SaveKeys::MUSIC_ENABLED_KEY, !expected), expected);
    EXPECT_FLOAT_EQ(rig.KnobX(rig.screen->sound), expected ? 46.5f : -46.5f);
  }
  // Two taps, two feedbacks: showing the stored state on opening must not raise one.
  EXPECT_EQ(std::count(rig.feedback->raised.begin(), rig.feedback->raised.end(), FeedbackType::ToggleTap), 2);
}

TEST_F(SettingsScreenTest, VibrationRowFollowsTheDevice) {
  for (bool supported : {true, false}) {
    SettingsRig rig;
    rig.vibrationSupported = supported;
    rig.Open();
    EXPECT_EQ(rig.screen->vibration->GetNode().ActiveInHierarchy(), supported);
    if (supported) {
      const bool before = rig.screen->vibration->Active();
      rig.Tap(rig.screen->vibration);
      EXPECT_EQ(rig.Stored(SaveKeys::VIBRO_ENABLED_KEY, before), !before);
    }
    // With support the tap above wrote the key. Without it nothing was tapped, so an absent key
    // shows that opening the screen stores nothing by itself.
    EXPECT_EQ(rig.save->HasKey(SaveKeys::VIBRO_ENABLED_KEY), supported);
  }
}

TEST_F(SettingsScreenTest, QuickDoubleTapSendsTheKnobBackFromWhereItStands) {
  SettingsRig rig;
  rig.prefs->SetSoundEnabled(false);
  rig.Open();
  ToggleButton& toggle = rig.Toggle(rig.screen->sound);
  rig.Tap(rig.screen->sound);
  // The colour changes within the press, before a single frame; only the knob takes time.
  EXPECT_EQ(toggle.toggleColorImage->color, toggle.toggleOnColor);
  rig.ui->Frames(3);  // 0.03 s of the 0.05 s slide
  const float midway = rig.KnobX(rig.screen->sound);
  EXPECT_GT(midway, -46.5f);
  EXPECT_LT(midway, 46.5f);

  rig.Tap(rig.screen->sound);
  EXPECT_EQ(toggle.toggleColorImage->color, toggle.toggleOffColor);
  EXPECT_FALSE(rig.Stored(SaveKeys::SOUND_ENABLED_KEY, true));
  // One frame after the second tap the knob must be left of where it was caught but not yet at the
  // off end. A slide restarted from the on end, or a jump to the off end, would fail one of the
  // two checks.
  rig.ui->Frames(1);
  EXPECT_LT(rig.KnobX(rig.screen->sound), midway);
  EXPECT_GT(rig.KnobX(rig.screen->sound), -46.5f);
  // With the frame above this makes 0.06 s, just over the 0.05 s slide.
  rig.ui->Frames(5);
  EXPECT_FLOAT_EQ(rig.KnobX(rig.screen->sound), -46.5f);
}

TEST_F(SettingsScreenTest, PlainSwitchThatIsOnIgnoresTaps) {
  SettingsRig rig;
  rig.Open();
  engine::Node& node = rig.ui->scene.CreateNode("Switch");
  auto& button = node.AddComponent<engine::Button>();
  // A bare switch outside any settings row, given only feedback and a button. Unlike the rows
  // above, which a second tap turns off again, it stays on.
  auto& toggle = node.AddComponent<ToggleButton>();
  toggle.Construct(rig.feedback);
  toggle.toggleButton = &button;
  int clicks = 0;
  // Declared after the counter its handler refers to, so it disconnects before the counter goes
  // out of scope.
  engine::ScopedConnection c = toggle.OnClick.Connect([&](bool) { ++clicks; });
  rig.ui->Frames(1);
  // Clears what was raised so far, so that the final comparison covers the two presses alone.
  rig.feedback->raised.clear();

  button.Press();
  EXPECT_TRUE(toggle.Active());
  // The switch is already on, so this press must change nothing: the click count stays at 1 and no
  // second feedback is raised.
  button.Press();
  EXPECT_TRUE(toggle.Active());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(rig.feedback->raised, std::vector<FeedbackType>{FeedbackType::ToggleTap});
}

TEST_F(SettingsScreenTest, VersionLinksAndExit) {
  SettingsRig rig;
  rig.Open();
  EXPECT_EQ(rig.screen->version->GetText(), "V:1.4.2 (57)");
  EXPECT_EQ(rig.screen->navigation->label->GetText(), "Settings");
  rig.screen->privacy->Press();
  rig.screen->termsOfUse->Press();
  // The rig binds no legal documents, so the screen falls back to default-constructed ones, and a
  // default object here holds the same addresses.
  const Boot::LegalDocuments legal;
  EXPECT_EQ(rig.opened, (std::vector<std::string>{legal.policyUrl, legal.termsUrl}));

  rig.screen->navigation->exitButton->Press();
  // Checked with no frame in between: the exit press marks the screen as closing and the
  // controller stops counting it as current at once.
  EXPECT_TRUE(rig.screen->IsClosing());
  EXPECT_EQ(rig.ui->controller->CurrentScreen(), nullptr);
}

}  // namespace
}  // namespace BW::Ui::Settings
