/*
 * Checks the dispatch of feedback, the choice of ball hit sounds, timed cancellation, the
 * vibration switches, library parsing and the toggle component. Fixture joins the real feedback
 * and vibration services to a recording sound service, scripted random numbers and a stepped
 * clock. Tests raise feedback, step the clock where time matters, then read the recorded sounds
 * and the haptic history.
 */
#include "screen/feedback/FeedbackService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

#include "engine/random/ScriptedRandom.h"
#include "engine/scene/Scene.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Toggle.h"
#include "screen/feedback/FeedbackComponents.h"
#include "screen/ScreenTestSupport.h"
#include "screen/feedback/VibrationService.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Screen {
namespace {

using sdk::haptics::HapticController;
using Kind = HapticController::Kind;

// Stores requests in place of playing them. Sounds by id and custom clips go to separate lists, so
// ball hit clips do not show up in Fixture::Sounds.
class RecordingSound final : public ISoundService {
 public:
  struct Request {
    SoundId id;
    // Kept so that a test can watch for cancellation after the call has returned.
    engine::CancellationToken token;
  };
  std::vector<Request> byId;
  std::vector<std::string> custom;  // clip names
  bool IsMusicEnabled() const override { return true; }
  void SetMusicEnabled(bool) override {}
  bool IsSoundEnabled() const override { return true; }
  void SetSoundEnabled(bool) override {}
  void StopAllSoundById(SoundId) override {}
  void PlayBackgroundMusic() override {}
  void StopBackgroundMusic() override {}
  void PlaySoundById(SoundId id, engine::CancellationToken token) override { byId.push_back({id, token}); }
  // Reads the clip's name straight away, so a sound passed here must have an AudioClip; NamedSound
  // supplies one.
  void PlayCustom(const Sound& sound, engine::CancellationToken) override { custom.push_back(sound.AudioClip->Name()); }
  void Mute(bool) override {}
};

// Holds one service with its dependencies. Members are destroyed in reverse order, so the
// services, declared last, let go before the clock whose loop the vibration service was given.
// Their default initialisers have run by the time the constructor body uses them.
struct Fixture {
  explicit Fixture(FeedbackLibrary library, sdk::haptics::HapticCapabilities caps = {true, false},
                   HapticsLibrary clips = {})
      : haptics(std::make_shared<HapticController>(caps)) {
    vibration = std::make_shared<VibrationService>(preferences, device, std::move(clips), haptics, clock.loop);
    service = std::make_shared<FeedbackService>(sound, vibration, std::make_shared<FeedbackLibrary>(std::move(library)),
                                                haptics, random);
  }
  // Leaves out constant vibrations and stops; tests that care about those read the history itself.
  std::vector<int> Presets() const {
    std::vector<int> out;
    for (const auto& played : haptics->History())
      if (played.kind == Kind::Preset) out.push_back(played.preset);
    return out;
  }
  std::vector<SoundId> Sounds() const {
    std::vector<SoundId> out;
    for (const auto& request : sound->byId) out.push_back(request.id);
    return out;
  }

  Testing::SteppedClock clock;
  std::shared_ptr<Core::PlayerPreferences> preferences = Testing::MemoryPlayerPreferences();
  std::shared_ptr<Testing::FakeSystemInfo> device = std::make_shared<Testing::FakeSystemInfo>();
  std::shared_ptr<HapticController> haptics;
  std::shared_ptr<RecordingSound> sound = std::make_shared<RecordingSound>();
  std::shared_ptr<engine::ScriptedRandom> random = std::make_shared<engine::ScriptedRandom>();
  std::shared_ptr<VibrationService> vibration;
  std::shared_ptr<FeedbackService> service;
};

// The samples are silent filler, as the recorder looks at nothing but the name.
Sound NamedSound(const std::string& name) {
  Sound sound;
  sound.AudioClip = std::make_shared<engine::AudioClip>(name, std::vector<std::int16_t>(200, 0));
  return sound;
}

// Presets are compared as numbers: Success is 1 for the key, Selection is 0 for the toggle tap and
// LightImpact is 4 for the ball hit. KeyCollect has two rows with different sounds and presets, so
// using the second one would show.
TEST(FeedbackService, EachRuleOfTheDispatchWithASampleLibrary) {
  const FeedbackLibrary library({{FeedbackType::KeyCollect, SoundId::KeyCollect, HapticPreset::Success},
                                 {FeedbackType::KeyCollect, SoundId::GiftOpen, HapticPreset::Failure},
                                 {FeedbackType::ButtonTap, SoundId::ShopItemBuy, HapticPreset::None},
                                 {FeedbackType::TileSticky, SoundId::None, HapticPreset::None}});
  struct Case {
    FeedbackType type;
    std::vector<SoundId> sounds;
    std::vector<int> presets;
    std::string error;
  };
  const Case cases[] = {
      {FeedbackType::None, {}, {}, ""},
      {FeedbackType::ObsoleteDefault, {}, {}, ""},
      {FeedbackType::KeyCollect, {SoundId::KeyCollect}, {1}, ""},  // the first row of a type counts
      {FeedbackType::ButtonTap, {SoundId::ShopItemBuy}, {}, ""},   // a row replaces the built-in rule
      {FeedbackType::ToggleTap, {SoundId::V2ToggleTap}, {0}, ""},
      {FeedbackType::BallHit, {}, {4}, ""},                        // no hit sounds set: vibrates only
      {FeedbackType::TileSticky, {}, {}, ""},                      // a silent row still counts as handled
      {FeedbackType::LeagueSwap, {}, {}, "Don't find any feedback for LeagueSwap placement."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Utilities::EnumName(c.type)));
    // A new fixture per case keeps one type's sounds and haptics out of the next.
    Fixture f(library);
    // Starts after the fixture is built, so the lines counted come from the feedback call.
    Utilities::ScopedLogRecording log;
    f.service->Feedback(c.type);
    EXPECT_EQ(f.Sounds(), c.sounds);
    EXPECT_EQ(f.Presets(), c.presets);
    if (c.error.empty()) {
      EXPECT_TRUE(log.Lines().empty());
    } else {
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_EQ(log.Lines()[0].message, c.error);
      EXPECT_EQ(log.Lines()[0].level, Utilities::LogLevel::Error);
    }
  }
}

TEST(FeedbackService, TheShippedLibraryAnswersEveryTypeAndLeavesTheBuiltInRulesInPlace) {
  const FeedbackLibrary shipped = FeedbackLibrary::Load(Testing::Shipped(FeelAssets::FeedbackLibrary));
  // Walks the enum itself, so a newly added type without a row or built-in rule fails here through
  // the logged error.
  for (FeedbackType type : Utilities::EnumMembers<FeedbackType>::Values) {
    SCOPED_TRACE(std::string(Utilities::EnumName(type)));
    Fixture f(shipped);
    Utilities::ScopedLogRecording log;
    f.service->Feedback(type);
    EXPECT_TRUE(log.Lines().empty());
    const bool ignored = type == FeedbackType::None || type == FeedbackType::ObsoleteDefault;
    // Works in both directions: the two ignored types must give nothing, and any other type must
    // give at least a sound or a preset.
    EXPECT_EQ(f.Sounds().empty() && f.Presets().empty(), ignored);
    std::vector<SoundId> expected;
    if (type == FeedbackType::ButtonTap) expected = {SoundId::V2UITap};
    if (type == FeedbackType::ToggleTap) expected = {SoundId::V2ToggleTap};
    // A row with a sound overrides the built-in expectation. A silent row for a button or toggle
    // tap would fail the comparison, because the service would then skip the built-in sound that
    // is still expected.
    if (auto row = shipped.Get(type); row && row->SoundId != SoundId::None) expected = {row->SoundId};
    EXPECT_EQ(f.Sounds(), expected);
    if (type == FeedbackType::BallHit) {
      EXPECT_EQ(f.Presets(), std::vector{4});
    }
  }
}

TEST(FeedbackService, BallHitNeverRepeatsASoundWithTwoOrMoreAndAlwaysPlaysASingleOne) {
  Fixture f(FeedbackLibrary{});
  f.service->SetBallHitSounds({NamedSound("a"), NamedSound("b"), NamedSound("c")});
  // Traced from no previous hit: 1 plays b; 1 again moves to 2, c; 2 again wraps to 0, a; 2 now
  // differs from 0 and plays c; 0 plays a.
  for (int pick : {1, 1, 2, 2, 0}) f.random->QueueInt(pick);
  for (int i = 0; i < 5; ++i) f.service->Feedback(FeedbackType::BallHit);
  EXPECT_EQ(f.sound->custom, (std::vector<std::string>{"b", "c", "a", "c", "a"}));

  // The last index left from the picks above is 0, so the single sound meets the repeat branch
  // from its first hit.
  f.service->SetBallHitSounds({NamedSound("only")});
  f.sound->custom.clear();
  for (int i = 0; i < 3; ++i) f.service->Feedback(FeedbackType::BallHit);
  EXPECT_EQ(f.sound->custom, (std::vector<std::string>{"only", "only", "only"}));
}

TEST(FeedbackService, ABallMoveWithADurationCancelsItsSoundOnTimeAndVibratesOnlyOnAdvancedDevices) {
  for (bool advanced : {false, true}) {
    SCOPED_TRACE(advanced);
    Fixture f(FeedbackLibrary({{FeedbackType::BallMove, SoundId::V2BallMove, HapticPreset::None}}), {true, advanced});
    f.service->Feedback(FeedbackType::BallMove, 0.4f);
    ASSERT_EQ(f.Sounds(), std::vector{SoundId::V2BallMove});
    // The source that made this token was local to the duration overload and is already gone, yet
    // the token must still be cancelled on time.
    const engine::CancellationToken token = f.sound->byId[0].token;
    // The sound has to survive frame 39 and be cancelled by frame 40, which fits 0.4 s at 10 ms a
    // frame.
    f.clock.Frames(39);
    EXPECT_FALSE(token.IsCancellationRequested());
    f.clock.Frames(1);
    EXPECT_TRUE(token.IsCancellationRequested());
    const auto& history = f.haptics->History();
    if (advanced) {
      ASSERT_EQ(history.size(), 1u);
      EXPECT_EQ(history[0].kind, Kind::Constant);
      EXPECT_FLOAT_EQ(history[0].amplitude, 0.35f);
      EXPECT_FLOAT_EQ(history[0].frequency, 0.05f);
      // The vibration gets the float as passed, while the cancellation time is cut to
      // milliseconds. The expected value is therefore 0.4f widened to double, which differs from a
      // plain 0.4 by more than this check allows.
      EXPECT_DOUBLE_EQ(history[0].duration, 0.4f);
    } else {
      // The row's preset is None and the constant vibration is skipped, so a basic device has
      // nothing to play.
      EXPECT_TRUE(history.empty());
    }
  }
}

TEST(FeedbackService, NoHapticPlaysWhileVibrationIsOffOrNotAllowedButSoundsStillDo) {
  HapticsLibrary clips({{FeedbackType::SafeOpen, {"rumble", 0.3}}});
  // The first pass turns vibration off in the service, the second forbids it on the device. The
  // haptics are advanced in both, so a lack of capability cannot be what keeps the history empty.
  for (int blocked = 0; blocked < 2; ++blocked) {
    Fixture f(FeedbackLibrary({{FeedbackType::CoinCollect, SoundId::CoinCollect, HapticPreset::LightImpact},
                               {FeedbackType::BallMove, SoundId::V2BallMove, HapticPreset::None}}),
              {true, true}, clips);
    if (blocked == 0) f.vibration->SetIsOn(false);
    else f.device->vibroAllowed = false;
    // The four calls try different routes: a preset from a row, a constant vibration, the plain
    // click and a clip with a fallback. The click and the clip request no sound, which is why two
    // sounds are expected.
    f.service->Feedback(FeedbackType::CoinCollect);
    f.service->Feedback(FeedbackType::BallMove, 0.3f);
    f.service->ButtonClickInvariantFeedback();
    f.vibration->Vibrate(FeedbackType::SafeOpen, {}, HapticPreset::HeavyImpact);
    EXPECT_TRUE(f.haptics->History().empty());
    EXPECT_EQ(f.Sounds(), (std::vector{SoundId::CoinCollect, SoundId::V2BallMove}));
  }
}

TEST(VibrationService, AClipIsStoppedWhenItsTokenIsCancelledBeforeItEndsAndAMissingClipIsNamed) {
  HapticsLibrary clips({{FeedbackType::SafeOpen, {"rumble", 0.3}}});
  Fixture f(FeedbackLibrary{}, {true, false}, clips);
  {
    Utilities::ScopedLogRecording log;
    // The library holds a clip for SafeOpen alone, so this request is logged by type name.
    f.vibration->Vibrate(FeedbackType::KeyCollect, {}, HapticPreset::Success);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].message, "Haptics clip for feedback KeyCollect dont exist.");
  }
  engine::CancellationTokenSource late;
  f.vibration->Vibrate(FeedbackType::SafeOpen, late.Token(), HapticPreset::HeavyImpact);
  // A count of one also shows that the earlier request without a clip did not play its fallback
  // preset.
  ASSERT_EQ(f.haptics->History().size(), 1u);
  EXPECT_EQ(f.haptics->History()[0].preset, 6);  // the fallback, as this device cannot play clips
  // Thirty frames of 10 ms cover the clip's 0.3 s, so the cancel comes after its end.
  f.clock.Frames(30);
  late.Cancel();
  f.clock.Frames(1);
  EXPECT_EQ(f.haptics->History().size(), 1u);  // ended on its own: nothing to stop

  engine::CancellationTokenSource early;
  f.vibration->Vibrate(FeedbackType::SafeOpen, early.Token(), HapticPreset::HeavyImpact);
  // Only 0.1 s into the clip, so this cancel must stop it. The history then holds the two fallback
  // presets and the stop, three entries in all.
  f.clock.Frames(10);
  early.Cancel();
  f.clock.Frames(1);
  ASSERT_EQ(f.haptics->History().size(), 3u);
  EXPECT_EQ(f.haptics->History()[2].kind, Kind::Stop);
}

TEST(FeedbackLibrary, ARowNamingNoMemberIsNamedByItsPositionAndLeftOut) {
  auto sink = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(sink);
  // The first row fails on its type and the second on its sound, while the third is valid. Both
  // errors must be reported, so a bad row may not end the reading, and positions count from zero.
  const auto json = nlohmann::json::parse(R"({"Feedbacks": [{"Type": 17, "SoundId": 49}, {"Type": 7, "SoundId": 16},
                                                             {"Type": 7, "SoundId": 49, "HapticPattern": 4}]})");
  FeedbackLibrary library = FeedbackLibrary::FromJson(json, "feedback_library.json");
  EXPECT_TRUE(sink->Contains("feedback_library.json: field 'Feedbacks[0].Type' names no member: 17"));
  EXPECT_TRUE(sink->Contains("feedback_library.json: field 'Feedbacks[1].SoundId' names no member: 16"));
  ASSERT_EQ(library.Feedbacks().size(), 1u);
  library.Set(FeedbackType::CoinCollect, HapticPreset::HeavyImpact);
  // No row has this type yet, so Set appends one, and the last check sees that it carries no
  // sound.
  library.Set(FeedbackType::GiftOpen, HapticPreset::Success);
  EXPECT_EQ(library.Get(FeedbackType::CoinCollect)->HapticPattern, HapticPreset::HeavyImpact);
  EXPECT_EQ(library.Get(FeedbackType::GiftOpen)->SoundId, SoundId::None);
}

TEST(ToggleFeedback, RaisesOnlyWhenATapChangedTheToggle) {
  engine::Scene scene;
  engine::Node& node = scene.CreateNode("sound toggle");
  auto& toggle = node.AddComponent<engine::Toggle>();
  auto feedback = std::make_shared<Testing::RecordingFeedback>();
  auto& source = node.AddComponent<ToggleFeedback>();
  // The service is handed over directly, without a container. The toggle field is left alone, so
  // the component has to find the Toggle on its node, which was added first.
  source.Construct(feedback);
  engine::PointerEventData event;
  // As the event system sends a tap: to every handler of the node, in component order.
  auto tap = [&] {
    toggle.OnPointerDown(event);
    source.OnPointerDown(event);
    toggle.OnPointerClick(event);
    source.OnPointerClick(event);
  };
  tap();
  EXPECT_EQ(feedback->raised, std::vector{FeedbackType::ToggleTap});
  toggle.SetIsOn(false);  // from code
  // The toggle now ignores the click, so the state saved at press equals the state at click and
  // nothing is raised.
  toggle.SetInteractable(false);
  tap();  // a tap that changes nothing
  toggle.SetIsOn(true);
  // The one entry is from the first tap; neither change from code nor the ignored tap added
  // another.
  EXPECT_EQ(feedback->raised.size(), 1u);
}

}  // namespace
}  // namespace BW::Screen
