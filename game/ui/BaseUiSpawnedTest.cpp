/*
 * Tests the life of a spawned element: the order of its events, the length of its fades, its
 * back-button handlers, and the services that create, await and trigger it. Elements are opened
 * through the controller or the spawner of a fresh UI scene, and time moves only when a test steps
 * frames. Most timing checks stop one frame before an expected end and then step once more, which
 * pins the end to an exact frame.
 */
#include "ui/BaseUiSpawned.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/PopupExtensions.h"
#include "ui/PopupMate.h"
#include "ui/PopupTrigger.h"
#include "ui/UiSpawnService.h"
#include "ui/UiTestSupport.h"

namespace BW::Ui {
namespace {

using Testing::PlainElement;
using Testing::UiScene;
using UiSpawn::BaseUiSpawned;

// Sixteen frames make 0.25 s, eight make 0.125 s and thirty-two make 0.5 s.
constexpr double kDt = 1.0 / 64;  // exact in binary, so frame counts are exact times

// Writes down its enabling reaction, in order with what the opener sees.
class Recording : public BaseUiSpawned {
 public:
  std::string* log = nullptr;

 protected:
  void OnEnable() override {
    BaseUiSpawned::OnEnable();
    // Runs after the base reaction, so it records the alpha that Show left. The cast cuts off
    // fractions: any alpha below 1 is written as 0.
    if (log) *log += " enable(alpha " + std::to_string(static_cast<int>(Group()->alpha)) + ", id '" + ElementId() + "')";
  }
};

TEST(BaseUiSpawnedTest, OpenAndCloseRaiseTheirEventsInOrder) {
  UiScene ui;
  std::string log;
  ui.RegisterPopup<Recording>("P", [&](Recording& r) { r.log = &log; });
  // Declared after the scene and the log, so it is destroyed first and its handlers are gone
  // before the things they use.
  engine::ConnectionBag bag;
  bag += ui.controller->OnOpenedCountChanged.Connect([&] { log += " count " + std::to_string(ui.controller->OpenedUIElementsCount()); });
  bag += ui.controller->PopupOpened.Connect([&](const std::string& p) { log += " opened " + p; });
  bag += ui.controller->PopupClosed.Connect([&](const std::string& p) { log += " closed " + p; });

  auto* popup = ui.controller->ShowPopup<Recording>("P", {}, [&](Recording& p) {
    log += " callback '" + p.ElementId() + "' count " + std::to_string(ui.controller->OpenedUIElementsCount());
    // Connected inside the opener's callback, before the controller registers the popup, so this
    // handler runs ahead of the controller's and still sees a count of 1.
    bag += p.OnClose.Connect([&](BaseUiSpawned& closing) {
      log += " opener's OnClose (count " + std::to_string(ui.controller->OpenedUIElementsCount()) + ", showed " +
             std::to_string(closing.IsShowed()) + ")";
    });
  });
  ASSERT_NE(popup, nullptr);
  // The id is empty during enabling because the name is set only afterwards; the callback already
  // sees the name but not yet the new count.
  EXPECT_EQ(log, " enable(alpha 0, id '') callback 'P' count 0 count 1 opened P");

  log.clear();
  bool waiterDone = false;
  // The pointers are passed as parameters because a coroutine keeps those in its own frame.
  // Captures would belong to the temporary lambda, which is gone after this statement.
  auto waiter = [](BaseUiSpawned* p, bool* done, std::string* out) -> engine::Task<> {
    co_await UiSpawn::PopupExtensions::OnCloseAsync(p);
    *out += " waiter";
    *done = true;
  }(popup, &waiterDone, &log);
  // Sixteen frames finish the 0.25 s fade-in, so the alpha of 1 checked below is the true starting
  // point of the fade-out.
  ui.Frames(16, kDt);
  popup->Close();
  // Handlers run in the order they were connected: the opener, then the controller, then the
  // waiting coroutine.
  EXPECT_EQ(log, " opener's OnClose (count 1, showed 1) closed P count 0 waiter");
  EXPECT_TRUE(waiterDone);
  // Already out of the list and no longer showed, yet still fully visible: the fade-out starts now.
  EXPECT_FALSE(popup->IsShowed());
  EXPECT_FALSE(popup->Group()->interactable);
  EXPECT_FLOAT_EQ(popup->Group()->alpha, 1.0f);
}

TEST(BaseUiSpawnedTest, FadesTakeTheOpenTime) {
  struct Timing {
    const char* name;
    float settingsTime;
    bool useCustomTime;
    float animationTime;
    int frames;  // of kDt for each fade; 0: shown at once, gone one tween step after Close
  };
  // The frame count is the time divided by kDt, so 0.5 s gives 32. The second and third rows give
  // the two sources different times, which shows which one was read.
  const Timing timings[] = {
      {"the game-wide default", 0.25f, false, 0.25f, 16},
      {"the settings' time", 0.5f, false, 0.25f, 32},
      {"the element's own time", 0.25f, true, 0.125f, 8},
      {"zero", 0.25f, true, 0.0f, 0},
  };
  for (const Timing& t : timings) {
    SCOPED_TRACE(t.name);
    UiScene ui;
    // Must be set before the popup opens, because Show reads the time when it starts the fade.
    ui.settings->openUiDefaultTime = t.settingsTime;
    ui.RegisterPopup("P", std::function<void(PlainElement&)>([&](PlainElement& p) {
      p.useCustomTime = t.useCustomTime;
      p.animationTime = t.animationTime;
    }));
    int closes = 0;
    int immediately = 0;
    auto* popup = ui.controller->ShowPopup<PlainElement>("P");
    auto closing = popup->OnClose.Connect([&](BaseUiSpawned&) { ++closes; });
    auto bye = popup->OnCloseImmediately.Connect([&](BaseUiSpawned&) { ++immediately; });
    // A reference that empties itself shows when the node is freed. The group below is a plain
    // reference and must not be read after that.
    const engine::Ref<engine::Node> node = popup->GetNode().GetRef();
    engine::CanvasGroup& group = *popup->Group();
    if (t.frames > 0) {
      EXPECT_FLOAT_EQ(group.alpha, 0.0f);
      ui.Frames(t.frames - 1, kDt);
      EXPECT_LT(group.alpha, 1.0f);
      ui.Frames(1, kDt);
    }
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);

    popup->Close();
    popup->Close();
    // For a fade of 16 frames, this steps 8 and the later call steps 7, which stops one frame
    // short. If the third Close restarted the fade, the final frame would not end it.
    ui.Frames(t.frames > 0 ? t.frames / 2 : 0, kDt);
    popup->Close();  // ignored: one OnClose, one fade, one destruction
    EXPECT_EQ(closes, 1);
    ui.Frames(t.frames > 0 ? t.frames - 1 - t.frames / 2 : 0, kDt);
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->IsDestroyRequested());
    EXPECT_EQ(immediately, 0);
    if (t.frames > 0) {
      EXPECT_GT(group.alpha, 0.0f);
    }
    // The last frame both completes the fade and frees the node. With a time of zero it is the
    // only frame stepped after Close.
    ui.Frames(1, kDt);
    EXPECT_FALSE(node);
    EXPECT_EQ(immediately, 1);
  }
}

TEST(BaseUiSpawnedTest, ReEnablingShowsAgainWithAFreshBackHandler) {
  UiScene ui;
  ui.RegisterPopup("P");
  auto* popup = ui.controller->ShowPopup<PlainElement>("P");
  ui.Frames(30, kDt);
  // Kept only to compare addresses, never to be used: enabling builds the new handler before it
  // frees the old one, so the two addresses cannot be equal.
  const auto* first = popup->NativeButtonProvider();
  popup->GetNode().SetActive(false);
  popup->GetNode().SetActive(true);
  EXPECT_NE(popup->NativeButtonProvider(), first);
  EXPECT_FLOAT_EQ(popup->Group()->alpha, 0.0f);
  ui.Frames(16, kDt);
  EXPECT_FLOAT_EQ(popup->Group()->alpha, 1.0f);
}

TEST(BaseUiSpawnedTest, BackButtonHandlersActOnlyWhileTheElementIsShowed) {
  enum class Kind { Default, NotSupport, Special };
  struct Row {
    Kind kind;
    bool closingFirst;
    bool expectClosed;  // by this press
    int expectActions;
  };
  // The default handler closes the element, the second kind does nothing, and the special one runs
  // its action without closing. Once a close has begun, a press has no effect.
  const Row rows[] = {
      {Kind::Default, false, true, 0},     {Kind::Default, true, false, 0}, {Kind::NotSupport, false, false, 0},
      {Kind::Special, false, false, 1},    {Kind::Special, true, false, 0},
  };
  for (const Row& row : rows) {
    // Packs the row into one number for the failure message: the special kind with closingFirst
    // gives 21.
    SCOPED_TRACE(static_cast<int>(row.kind) * 10 + row.closingFirst);
    UiScene ui;
    ui.RegisterPopup("P");
    auto* popup = ui.controller->ShowPopup<PlainElement>("P");
    int actions = 0, closes = 0;
    auto counting = popup->OnClose.Connect([&](BaseUiSpawned&) { ++closes; });
    std::unique_ptr<NativeExitButton::BaseNativeButtonProvider> provider;
    if (row.kind == Kind::Default) provider = std::make_unique<NativeExitButton::DefaultNativeButtonProvider>(*popup);
    if (row.kind == Kind::NotSupport) provider = std::make_unique<NativeExitButton::NotSupportNativeButtonProvider>(*popup);
    if (row.kind == Kind::Special)
      provider = std::make_unique<NativeExitButton::SpecialActionNativeButtonProvider>([&] { ++actions; }, *popup);
    if (row.closingFirst) popup->Close();
    // Taken after the optional Close, so only the press is measured: with closingFirst it is
    // already 1 and the difference must be 0.
    const int before = closes;
    provider->OnEscapeNativeButton();
    EXPECT_EQ(closes - before, row.expectClosed ? 1 : 0);
    EXPECT_EQ(actions, row.expectActions);
  }
}

TEST(BaseUiSpawnedTest, ADisabledControllerIgnoresTheBackButton) {
  UiScene ui;
  ui.RegisterPopup("P");
  auto* popup = ui.controller->ShowPopup<PlainElement>("P");
  ui.controller->SetEnabled(false);
  ui.PressBack();
  EXPECT_FALSE(popup->IsClosing());
  // Enabling the controller again must find the popup still registered, so the next press closes
  // it.
  ui.controller->SetEnabled(true);
  ui.PressBack();
  EXPECT_TRUE(popup->IsClosing());
}

TEST(BaseUiSpawnedTest, WaitingOnAnElementAlreadyClosingNeverEnds) {
  UiScene ui;
  ui.RegisterPopup("P");
  auto* popup = ui.controller->ShowPopup<PlainElement>("P");
  popup->Close();
  // OnClose was already raised inside Close and is not repeated, so this wait has nothing left to
  // hear. Begin waiting before the close starts. Forty frames are 0.625 s, well past the fade-out.
  engine::Task<> late = UiSpawn::PopupExtensions::OnCloseAsync(popup);
  ui.Frames(40, kDt);
  EXPECT_FALSE(late.IsCompleted());
}

TEST(BaseUiSpawnedTest, SpawnFailuresNameThePathOrTheTypeAndLeaveNothing) {
  UiScene ui;
  ui.RegisterScreen("Plain");
  auto& spawner = *ui.container->Resolve<UiSpawn::UiSpawnService>();
  try {
    spawner.SpawnScreen<PlainElement>("Nowhere");
    // Reached only if nothing was thrown; it records the failure and lets the second case still
    // run.
    ADD_FAILURE() << "no error";
  } catch (const UiSpawn::UiSpawnError& e) {
    EXPECT_STREQ(e.what(), "Popup prefab not found: UI/Screens/Nowhere");
  }
  try {
    // Here the template exists but its root lacks the requested component.
    spawner.SpawnScreen<Testing::BackIgnoringScreen>("Plain");
    ADD_FAILURE() << "no error";
  } catch (const UiSpawn::UiSpawnError& e) {
    EXPECT_STREQ(e.what(), "Instance component not found: BW::Ui::Testing::BackIgnoringScreen");
  }
  // Destruction waits for the end of the frame, so one must pass before the children are counted.
  ui.Frames(1);
  EXPECT_EQ(ui.Children(ui.root.screens), 0u);
}

TEST(BaseUiSpawnedTest, ElementsGoUnderTheirParentWhileItLives) {
  UiScene ui;
  ui.RegisterPopup("P");
  engine::Node& holder = ui.scene.CreateNode("Holder", ui.root.screens.Get());
  auto& spawner = *ui.container->Resolve<UiSpawn::UiSpawnService>();
  EXPECT_EQ(spawner.SpawnPopup<PlainElement>("P", holder.GetRef()).GetNode().Parent(), &holder);
  ui.scene.Destroy(holder);
  // No frame has run, so the holder is only marked for destruction, yet the spawner must already
  // fall back to the popups' root.
  EXPECT_EQ(spawner.SpawnPopup<PlainElement>("P", holder.GetRef()).GetNode().Parent(), ui.root.popups.Get());
}

TEST(BaseUiSpawnedTest, PopupTriggerHoldsOneClickHandler) {
  UiScene ui;
  ui.RegisterPopup("RatingPopup");
  engine::Node& node = ui.scene.CreateNode("Trigger", ui.root.screens.Get());
  auto& button = node.AddComponent<engine::Button>();
  // The node is inactive while the trigger is added, so its enabling reaction waits until the
  // button and the popup name are set.
  node.SetActive(false);
  auto& trigger = node.AddComponent<UiSpawn::PopupTrigger>();
  trigger.Inject(*ui.container, {});
  trigger.button = &button;
  trigger.popupName = "RatingPopup";
  // The node is enabled twice; a handler left over from the first time would open a second popup
  // on the single press.
  node.SetActive(true);
  node.SetActive(false);
  node.SetActive(true);
  button.Press();
  EXPECT_EQ(ui.controller->OpenedUIElementsCount(), 1);
  EXPECT_EQ(ui.controller->TopPopup()->ElementId(), "RatingPopup");
}

TEST(BaseUiSpawnedTest, PopupMateEndsWhereTheLastCallSays) {
  UiScene ui;
  engine::Node& node = ui.scene.CreateNode("Mate");
  auto& group = node.AddComponent<engine::CanvasGroup>();
  group.alpha = 0;
  auto& mate = node.AddComponent<UiSpawn::PopupMate>();
  mate.canvasGroup = &group;
  mate.Show(true);
  ui.Frames(16, kDt);
  EXPECT_FLOAT_EQ(group.alpha, 0.78f);
  mate.Show(false);
  ui.Frames(2, kDt);
  mate.Show(true);
  // Called in the middle of a fade-in, it must stop that fade as well as set the alpha.
  mate.ShowImmediately(false);
  EXPECT_FLOAT_EQ(group.alpha, 0.0f);
  EXPECT_FALSE(mate.IsFading());
  // Twenty frames are 0.3125 s, longer than the fade took above, so a fade still alive would have
  // raised the alpha by now.
  ui.Frames(20, kDt);
  EXPECT_FLOAT_EQ(group.alpha, 0.0f);
}

}  // namespace
}  // namespace BW::Ui
