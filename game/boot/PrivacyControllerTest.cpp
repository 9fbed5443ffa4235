#include "boot/PrivacyController.h"

#include <gtest/gtest.h>

#include "boot/BootTestSupport.h"
#include "boot/ConsentFormPopup.h"
#include "boot/TermOfUsePopup.h"
#include "core/localization/LocalizationSetup.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/UiCollector.h"

namespace BW::Boot {
namespace {

using Testing::BootBench;

// Gives the first popup of the type in the persistent scene. One whose destruction has been
// requested counts as gone, so a test need not wait for the actual removal.
template <class T>
T* FindPopup(BootBench& bench) {
  auto found = bench.scenes.PersistentScene().FindComponents<T>();
  return found.empty() || found.front()->GetNode().IsDestroyRequested() ? nullptr : found.front();
}

sdk::consent::LocalConsentPlatform::Options InConsentRegion() {
  sdk::consent::LocalConsentPlatform::Options options;
  options.consentRequired = true;
  return options;
}

TEST(PrivacyControllerTest, FirstLaunchAsksForTermsAndConsentAndTheAnswerHoldsOnTheNextLaunch) {
  // Each pass plays two launches over one preference store. The first bench is destroyed at the
  // end of its scope, so the second can learn the answers from the store alone.
  for (const bool accept : {false, true}) {
    auto store = std::make_shared<engine::MemoryPreferences>();
    {
      BootBench first(store);
      first.Launch({.termsAccepted = false, .consent = InConsentRegion()});
      // Ten frames without a press show that the terms really hold the boot, and that the consent
      // form does not appear beside them.
      first.Step(10);
      TermOfUsePopup* terms = FindPopup<TermOfUsePopup>(first);
      ASSERT_NE(terms, nullptr);
      EXPECT_EQ(FindPopup<ConsentFormPopup>(first), nullptr);
      EXPECT_FALSE(first.log.Has("Analytics.Initialize"));  // the boot waits for the player

      terms->agreeButton->Press();
      first.Step();
      EXPECT_TRUE(first.saves->LoadBool(Core::SaveKeys::TERMS_ACCEPTED_KEY, false));
      EXPECT_EQ(FindPopup<TermOfUsePopup>(first), nullptr);
      ConsentFormPopup* form = FindPopup<ConsentFormPopup>(first);
      ASSERT_NE(form, nullptr);
      EXPECT_FALSE(first.log.Has("Analytics.Initialize"));

      (accept ? form->acceptButton : form->declineButton)->Press();
      first.Step(30);
      EXPECT_EQ(FindPopup<ConsentFormPopup>(first), nullptr);
      EXPECT_TRUE(first.log.Has(fmt::format("Ads.SetHasUserConsent({})", accept)));
      EXPECT_TRUE(first.IsIn(first.StateMachine().GetState<BootBench::GameLoopState>()));
    }
    BootBench second(store);
    // The launch options again say that the terms are not accepted, so the missing popup must come
    // from what the first launch saved. A declined consent is kept just like an accepted one: the
    // form stays away and the flag is false again.
    second.Launch({.termsAccepted = false, .consent = InConsentRegion()});
    EXPECT_EQ(FindPopup<TermOfUsePopup>(second), nullptr);
    EXPECT_EQ(FindPopup<ConsentFormPopup>(second), nullptr);
    EXPECT_TRUE(second.log.Has(fmt::format("Ads.SetHasUserConsent({})", accept)));
    EXPECT_TRUE(second.IsIn(second.StateMachine().GetState<BootBench::LoadLevelState>()));
  }
}

TEST(PrivacyControllerTest, APopupThatCannotBeMadeIsLoggedAndTheBootGoesOnWithoutWhatItWouldHaveAsked) {
  for (const char* broken : {PrivacyController::kTermsOfUsePopupPath, ConsentFormPresenter::kTemplatePath}) {
    BootBench bench;
    // Replaces one template with a builder that adds nothing, so the node is made but has no popup
    // component. Each pass breaks one popup and leaves the other working.
    bench.templates->Register(broken, [](engine::Node&, const engine::InstantiateArgs&) {});
    bench.Launch({.termsAccepted = false, .consent = InConsentRegion()});
    if (TermOfUsePopup* terms = FindPopup<TermOfUsePopup>(bench)) terms->agreeButton->Press();
    bench.Step();
    if (ConsentFormPopup* form = FindPopup<ConsentFormPopup>(bench)) form->declineButton->Press();
    bench.Step(30);
    EXPECT_TRUE(bench.IsIn(bench.StateMachine().GetState<BootBench::GameLoopState>())) << broken;
    // False on both passes, for different reasons: with the terms broken the form is shown and
    // declined, with the form broken the consent is never answered.
    EXPECT_TRUE(bench.log.Has("Ads.SetHasUserConsent(false)")) << broken;
    // Asked again at the next start, since nothing was answered.
    EXPECT_EQ(bench.saves->LoadBool(Core::SaveKeys::TERMS_ACCEPTED_KEY, false), broken == ConsentFormPresenter::kTemplatePath)
        << broken;
    EXPECT_EQ(bench.store->HasKey(sdk::consent::LocalConsentPlatform::kChoiceKey), broken == PrivacyController::kTermsOfUsePopupPath)
        << broken;
    EXPECT_EQ(bench.overlayRoot->ChildCount(), 0u) << broken;  // no stray popup
  }
}

// Answers at once, as a player who knows what they want.
struct ScriptedForm final : sdk::consent::IConsentForm {
  bool accept = true;
  int shown = 0;
  // Calls back before Show returns, so the code under test must cope with an answer that arrives
  // inside the call.
  bool Show(std::function<void(bool)> answered) override {
    ++shown;
    answered(accept);
    return true;
  }
};

TEST(PrivacyControllerTest, ConsentMatrix) {
  using sdk::consent::FormError;
  // The numbers are written as they stand under the platform's choice key, so they must match the
  // values it reads there. None writes nothing.
  enum class Kept { None = 0, Accepted = 1, Declined = 2 };
  struct Case {
    const char* name;
    bool required;
    Kept kept;
    std::optional<FormError> updateError;
    std::optional<FormError> formError;
    bool answerAccept;
    bool workerThread;
    // Expected:
    bool formShown;
    PrivacyProcessResult result;
    bool hasUserConsent;
  };
  // The two flags in the result are "showed" and "given", in that order. Given does not mean
  // accepted: the row "required, declines" expects {true, true} and still a false user consent.
  // When the form fails, showed is true and given false. When the update fails, both stay false.
  const Case cases[] = {
      {"not required", false, Kept::None, {}, {}, true, false, false, {}, true},
      {"obtained, accepted", true, Kept::Accepted, {}, {}, true, false, false, {}, true},
      {"obtained, declined", true, Kept::Declined, {}, {}, true, false, false, {}, false},
      {"required, accepts", true, Kept::None, {}, {}, true, false, true, {true, true}, true},
      {"required, declines", true, Kept::None, {}, {}, false, false, true, {true, true}, false},
      {"update fails", true, Kept::None, FormError{3, "offline"}, {}, true, false, false, {}, false},
      {"form fails", true, Kept::None, {}, FormError{5, "no form"}, true, false, false, {true, false}, false},
      {"callbacks off the main thread", true, Kept::None, {}, {}, true, true, true, {true, true}, true},
  };
  for (const Case& c : cases) {
    engine::FrameLoop loop;
    Testing::CallLog log;
    auto store = std::make_shared<engine::MemoryPreferences>();
    auto saves = std::make_shared<Core::PrefsSaveService>(store);
    // Terms already accepted keep the terms popup out of the way, so the rows test the consent
    // part alone.
    saves->Save(Core::SaveKeys::TERMS_ACCEPTED_KEY, true);
    if (c.kept != Kept::None) store->SetInt(sdk::consent::LocalConsentPlatform::kChoiceKey, static_cast<int>(c.kept));
    auto form = std::make_shared<ScriptedForm>();
    form->accept = c.answerAccept;
    sdk::consent::LocalConsentPlatform::Options options;
    options.consentRequired = c.required;
    options.updateError = c.updateError;
    options.formError = c.formError;
    options.callbackOnWorkerThread = c.workerThread;
    auto platform = std::make_shared<sdk::consent::LocalConsentPlatform>(store, form, options);
    auto ads = std::make_shared<Testing::RecordingAdsController>(log);
    engine::Scene scene;
    PrivacyController privacy(saves, ads, std::make_shared<BootPopupLayer>(scene.CreateNode("Popups")), platform,
                              std::make_shared<sdk::tracking::DesktopTrackingAuthorization>());

    auto popups = privacy.ShowPopups();
    // The limit of five frames makes a step that never completes fail the assertion below instead
    // of hanging the test.
    for (int frame = 0; frame < 5 && !popups.IsCompleted(); ++frame) loop.Step(1.0 / 60);
    ASSERT_TRUE(popups.IsCompletedSuccessfully()) << c.name;
    EXPECT_EQ(form->shown > 0, c.formShown) << c.name;
    EXPECT_EQ(popups.Result(), c.result) << c.name;
    EXPECT_EQ(platform->LastUnderAgeTag(), false) << c.name;
    EXPECT_TRUE(platform->RaisesAdEventsOnMainThread()) << c.name;
    // The whole call list is compared, so a missing, repeated or reordered flag fails as well. For
    // "required, declines" it is SetHasUserConsent(false), then the other two, also false.
    const std::vector<std::string> flags = {fmt::format("Ads.SetHasUserConsent({})", c.hasUserConsent),
                                            "Ads.SetDoNotSell(false)", "Ads.SetIsAgeRestrictedUser(false)"};
    EXPECT_EQ(log.calls, flags) << c.name;
  }
}

TEST(PrivacyControllerTest, TheTermsLinksOpenTheirDocuments) {
  engine::FrameLoop loop;
  engine::TweenManager tweens(loop);
  engine::Container container;
  auto urls = std::make_shared<engine::UrlRegistry>();
  std::vector<std::string> opened;
  urls->RegisterScheme("https", [&opened](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  container.Bind<engine::UrlRegistry>().FromInstance(urls);
  container.Bind<LegalDocuments>().FromInstance(std::make_shared<LegalDocuments>());
  engine::Scene scene;
  auto& popup = scene.CreateNode("Terms").AddComponent<TermOfUsePopup>();
  // The popup is injected by hand and has neither button nor text, so OpenLink is tested without
  // hit testing.
  popup.Inject(container, {});

  // Four calls but two openings: 0 opens the terms, 1 the policy, and the indexes on either side,
  // -1 and 2, open nothing.
  for (const int link : {0, 1, -1, 2}) popup.OpenLink(link);
  EXPECT_EQ(opened, (std::vector<std::string>{LegalDocuments{}.TermsUrl(), LegalDocuments{}.PolicyUrl()}));
}

TEST(PrivacyControllerTest, TheTermsPopupDrawsOverTheSplashWithItsTwoLinks) {
  engine::LocalizationSettings& texts = engine::LocalizationSettings::Shared();
  // The localization settings are shared by the whole process, so they are cleared before and
  // after, to keep texts from passing between tests.
  texts.Clear();
  ASSERT_TRUE(Core::SetUpLocalization(texts, std::string(BW_ASSETS_DIR) + "/localization"));
  BootBench bench;
  bench.Launch({.termsAccepted = false, .recordSplash = false});
  bench.Step(30);

  TermOfUsePopup* terms = FindPopup<TermOfUsePopup>(bench);
  ASSERT_NE(terms, nullptr);
  ASSERT_EQ(terms->descriptionText->Links().size(), 2u);
  EXPECT_EQ(terms->descriptionText->Links()[0].id, "terms");
  engine::RenderFrame frame;
  engine::UiCollector::Collect(frame);
  std::vector<std::string> shown;
  for (const auto& command : frame.ui)
    if (command.kind == engine::UiDrawCommand::Kind::Text) shown.push_back(command.text);
  // Gives the position of a text in the draw list, or the list's size when it is not drawn. Later
  // commands draw over earlier ones.
  const auto at = [&shown](const std::string& text) { return std::find(shown.begin(), shown.end(), text) - shown.begin(); };
  // This also fails if the splash title is missing, since its position would then be the list's
  // size and nothing is greater. The next check makes sure that the welcome text itself was found.
  EXPECT_LT(at("Slide Paint"), at("Welcome!"));
  EXPECT_LT(at("Welcome!"), static_cast<std::ptrdiff_t>(shown.size()));
  EXPECT_LT(at("Accept"), static_cast<std::ptrdiff_t>(shown.size()));
  texts.Clear();
}

// The system prompt; the test sets the status the player's answer leaves.
struct ScriptedTracking final : sdk::tracking::ITrackingAuthorization {
  std::int32_t status = 0;
  bool asked = false;
  std::int32_t GetAuthorizationStatus() const override { return status; }
  // Notes the request and drops the callback, so the controller can learn the answer only by
  // reading the status again.
  void RequestTrackingAuthorization(std::function<void(std::int32_t)>) override { asked = true; }
};

TEST(PrivacyControllerTest, TheTrackingPromptIsAskedOnlyWhileUndeterminedAndItsAnswerIsNoted) {
  struct Case {
    std::int32_t before;
    std::int32_t answer;
    bool asked, accepted, declined;
  };
  // From status 0 the prompt is asked, and 3 counts as accepted, 2 as declined. A status of 3 from
  // the start means no prompt, and all three session flags stay false although tracking is already
  // allowed.
  for (const Case& c : {Case{0, 3, true, true, false}, Case{0, 2, true, false, true}, Case{3, 3, false, false, false}}) {
    engine::FrameLoop loop;
    auto tracking = std::make_shared<ScriptedTracking>();
    tracking->status = c.before;
    AttController att(tracking);
    EXPECT_EQ(att.IsAttAlreadySeen(), c.before > 0);
    auto request = att.ProcessAttRequest();
    // One step passes with the old status before the answer is set, so the request has to wait
    // through an undetermined frame.
    loop.Step(0.1);
    tracking->status = c.answer;
    loop.Step(0.1);
    ASSERT_TRUE(request.IsCompletedSuccessfully());
    EXPECT_EQ(tracking->asked, c.asked);
    EXPECT_EQ(att.IsAttShowedThisSession, c.asked);
    EXPECT_EQ(att.IsAttAcceptedThisSession, c.accepted);
    EXPECT_EQ(att.IsAttDeclinedThisSession, c.declined);
  }
}

}  // namespace
}  // namespace BW::Boot
