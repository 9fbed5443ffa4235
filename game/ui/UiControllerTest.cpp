/*
 * Tests the controller against a real UI scene. A table of step scripts covers stacking, overlap
 * marks, the back button and closing, comparing both the final state and the exact order of
 * announcements. Separate tests cover a popup opened inside another popup's spawn, and popups and
 * screens that cannot be spawned, where the log is captured to check the message. Each case builds
 * its own scene, so no state passes between them.
 */
#include "ui/UiController.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "ui/PopupExtensions.h"
#include "ui/UiTestSupport.h"

namespace BW::Ui {
namespace {

using Testing::BackIgnoringScreen;
using Testing::PlainElement;
using Testing::UiScene;
using UiSpawn::BaseUiSpawned;

// Plays a script of steps on the controller and writes down what it announced:
//   n  OnOpenedCountChanged     +P PopupOpened(P)     -P PopupClosed(P)     ~X OverlappedChanged of X
struct Script {
  UiScene ui;
  // In spawn order, as checked references: a freed element reads as null and drops out of Last and
  // Overlapped.
  std::vector<engine::Ref<BaseUiSpawned>> spawned;
  // Declared after ui, so it is destroyed before the scene whose signals it listens to.
  engine::ConnectionBag connections;
  // Each announcement adds a space and its mark, so a non-empty log starts with a space, as the
  // expected strings do.
  std::string events;

  // The listeners are connected before the first step, so the log holds the very first change too.
  Script() {
    ui.RegisterScreen<BackIgnoringScreen>("GameScreen");
    ui.RegisterScreen("SettingsScreen");
    ui.RegisterPopup("A");
    ui.RegisterPopup("B");
    ui.RegisterPopup<BackIgnoringScreen>("Ignoring");
    connections += ui.controller->OnOpenedCountChanged.Connect([this] { events += " n"; });
    connections += ui.controller->PopupOpened.Connect([this](const std::string& p) { events += " +" + p; });
    connections += ui.controller->PopupClosed.Connect([this](const std::string& p) { events += " -" + p; });
  }

  // The callback runs before registration, so the listener is in place before the element can be
  // covered. Capturing the element by address works because the signal belongs to that element.
  IUiController::SpawnCallback Track() {
    return [this](BaseUiSpawned& element) {
      spawned.push_back(element.GetRef<BaseUiSpawned>());
      connections += element.OverlappedChanged.Connect([this, &element] { events += " ~" + element.ElementId(); });
    };
  }
  // Searches from the newest, because an id can occur twice: after GameScreen is replaced by
  // another GameScreen, the old one may still be fading out.
  BaseUiSpawned* Last(const std::string& id) const {
    for (auto it = spawned.rbegin(); it != spawned.rend(); ++it)
      if (BaseUiSpawned* e = it->Get(); e && e->ElementId() == id) return e;
    return nullptr;
  }

  // A step is "op" or "op:arg": "popup:A" splits into popup and A, while "back" has no colon and
  // gets an empty argument. The steps close and destroy need a live tracked element of that id,
  // since the result of Last is used unchecked. An unknown step fails the test but returns only
  // from Run, so the remaining steps still play.
  void Run(const std::string& step) {
    const auto colon = step.find(':');
    const std::string op = step.substr(0, colon);
    const std::string arg = colon == std::string::npos ? "" : step.substr(colon + 1);
    // Asking for the base type lets one step open plain and back-ignoring elements alike.
    const auto type = UiSpawn::UiElementType::Of<BaseUiSpawned>();
    if (op == "stack") ui.controller->StackScreen(arg, {}, type, Track());
    else if (op == "replace") ui.controller->ReplaceCurrentScreen(arg, {}, type, Track());
    else if (op == "replaceAll") ui.controller->ReplaceAllScreensWith(arg, {}, type, Track());
    else if (op == "popup") ui.controller->ShowPopup(arg, {}, type, Track());
    else if (op == "close") Last(arg)->Close();
    else if (op == "destroy") ui.scene.Destroy(Last(arg)->GetNode());
    else if (op == "back") ui.PressBack();
    else if (op == "wait") ui.Frames(40);
    else FAIL() << "unknown step " << step;
  }

  // Joins ids with spaces and writes "?" for a null element.
  static std::string Ids(const std::vector<BaseUiSpawned*>& elements) {
    std::string out;
    for (auto* e : elements) out += (out.empty() ? "" : " ") + (e ? e->ElementId() : "?");
    return out;
  }
  // Includes elements that are closing but not yet freed: a GameScreen closed below SettingsScreen
  // keeps its mark and is still listed.
  std::string Overlapped() const {
    std::string out;
    for (const auto& ref : spawned)
      if (BaseUiSpawned* e = ref.Get(); e && e->IsOverlapped()) out += (out.empty() ? "" : " ") + e->ElementId();
    return out;
  }
};

// One script and everything expected after its last step.
struct Case {
  const char* name;
  std::vector<std::string> steps;
  const char* current;     // CurrentScreen's id, "" for none
  const char* topPopup;    // "" for none
  // Screens and popups together; elements still fading out are not counted.
  int count;
  const char* overlapped;  // live elements marked overlapped, in spawn order
  const char* replaced;    // ReplacedScreen, "-" for none
  // The whole log in order, so a missing, extra or misplaced announcement fails the case.
  const char* events;
};

// To read an expected log, take B over A on a screen. The replace gives n and popup A gives n +A.
// Popup B first covers A (~A), then gives n +B. Closing B uncovers A (~A), then gives -B and n. In
// a replace-all over two screens the last three n are two removals and one stacking, and
// ReplacedScreen is GameScreen because the bottom screen goes last.
const Case kCases[] = {
    {"nothing open", {}, "", "", 0, "", "-", ""},
    {"replace on an empty stack only stacks", {"replace:GameScreen"}, "GameScreen", "", 1, "", "-", " n"},
    {"a popup over a screen leaves the screen's mark alone",
     {"replace:GameScreen", "popup:A"}, "GameScreen", "A", 2, "", "-", " n n +A"},
    {"B over A marks A once; closing B clears it; the screen never changes",
     {"replace:GameScreen", "popup:A", "popup:B", "close:B"}, "GameScreen", "A", 2, "", "-",
     " n n +A ~A n +B ~A -B n"},
    {"a stacked screen marks the one below", {"stack:GameScreen", "stack:SettingsScreen"}, "SettingsScreen", "", 2,
     "GameScreen", "-", " n ~GameScreen n"},
    {"closing the top screen unmarks the one below",
     {"stack:GameScreen", "stack:SettingsScreen", "close:SettingsScreen"}, "GameScreen", "", 1, "", "-",
     " n ~GameScreen n ~GameScreen n"},
    {"closing a screen below the top removes that screen, not the top",
     {"stack:GameScreen", "stack:SettingsScreen", "close:GameScreen"}, "SettingsScreen", "", 1, "GameScreen", "-",
     " n ~GameScreen n n"},
    {"replacing Settings keeps the game screen below it, overlapped",
     {"replace:GameScreen", "stack:SettingsScreen", "replace:GameScreen"}, "GameScreen", "", 2, "GameScreen", "SettingsScreen",
     " n ~GameScreen n n n"},
    {"replace all removes every screen, top first",
     {"stack:GameScreen", "stack:SettingsScreen", "replaceAll:GameScreen", "wait"}, "GameScreen", "", 1, "", "GameScreen",
     " n ~GameScreen n n n n"},
    {"back closes the last popup", {"replace:GameScreen", "popup:A", "popup:B", "back"}, "GameScreen", "A", 2, "", "-",
     " n n +A ~A n +B ~A -B n"},
    {"back with a popup that ignores it never reaches the screen",
     {"stack:SettingsScreen", "popup:Ignoring", "back"}, "SettingsScreen", "Ignoring", 2, "", "-", " n n +Ignoring"},
    {"back with only the game screen does nothing", {"replace:GameScreen", "back"}, "GameScreen", "", 1, "", "-", " n"},
    {"back with no popup closes the top screen",
     {"stack:GameScreen", "stack:SettingsScreen", "back"}, "GameScreen", "", 1, "", "-", " n ~GameScreen n ~GameScreen n"},
    {"a popup fading out is out of the list: back goes to the one below",
     {"popup:A", "popup:B", "close:B", "back"}, "", "", 0, "", "-", " n +A ~A n +B ~A -B n -A n"},
    {"a second close does nothing", {"popup:A", "popup:B", "close:B", "close:B", "wait"}, "", "A", 1, "", "-",
     " n +A ~A n +B ~A -B n"},
    {"a popup destroyed without a close leaves the list once",
     {"popup:A", "popup:B", "destroy:B", "wait"}, "", "A", 1, "", "-", " n +A ~A n +B ~A -B n"},
    {"a screen destroyed without a close leaves the stack",
     {"stack:GameScreen", "stack:SettingsScreen", "destroy:SettingsScreen", "wait"}, "GameScreen", "", 1, "", "-",
     " n ~GameScreen n ~GameScreen n"},
};

TEST(UiControllerTest, StackPopupOverlapAndBackKey) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh scene for each row, so neither open elements nor ReplacedScreen carry over.
    Script script;
    for (const auto& step : c.steps) script.Run(step);
    IUiController& controller = *script.ui.controller;
    EXPECT_EQ(controller.CurrentScreen() ? controller.CurrentScreen()->ElementId() : "", c.current);
    EXPECT_EQ(controller.TopPopup() ? controller.TopPopup()->ElementId() : "", c.topPopup);
    EXPECT_EQ(controller.OpenedUIElementsCount(), c.count);
    EXPECT_EQ(script.Overlapped(), c.overlapped);
    // The "-" keeps "nothing replaced yet" apart from an empty id.
    EXPECT_EQ(controller.ReplacedScreen().value_or("-"), c.replaced);
    EXPECT_EQ(script.events, c.events);
  }
}

// Opening a popup from a spawn callback is reported as an error, yet both popups open, with the
// outer one on top.
TEST(UiControllerTest, APopupOpenedDuringAnotherSpawnIsRegisteredFirst) {
  UiScene ui;
  ui.RegisterPopup("Inner");
  ui.RegisterPopup("Outer");
  auto sink = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink capture(sink);
  auto* outer = ui.controller->ShowPopup<PlainElement>("Outer", {}, [&](PlainElement&) {
    // The name is added before the spawn starts, so the callback already sees it.
    EXPECT_EQ(ui.controller->SpawningPopups(), std::vector<std::string>{"Outer"});
    ui.controller->ShowPopup<PlainElement>("Inner");
  });
  EXPECT_TRUE(sink->Contains("Spawning [Outer] is still in progress", engine::LogLevel::Error));
  // Inner is registered while Outer is still spawning; Outer is appended afterwards and so ends up
  // last.
  EXPECT_EQ(ui.controller->TopPopup(), outer);
  EXPECT_TRUE(ui.controller->SpawningPopups().empty());
  ASSERT_NE(ui.Children(ui.root.popups), 0u);
}

// A refused element leaves nothing behind: no name in progress, no object, no registration, and
// whoever awaits it goes on at once.
TEST(UiControllerTest, APopupThatCannotSpawnIsRefusedAndTheFlowGoesOn) {
  // The flag picks the way to fail: no template at the path, or a template whose root lacks the
  // requested component.
  struct Refusal {
    const char* name;
    bool registerTemplate;
    const char* message;
  };
  // Each message joins the controller's part, with the path, to the text of the spawn error.
  const Refusal refusals[] = {
      {"Missing", false, "UI/Popups/Missing is refused: Popup prefab not found: UI/Popups/Missing"},
      {"WrongKind", true, "UI/Popups/WrongKind is refused: Instance component not found: BW::Ui::Testing::BackIgnoringScreen"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    UiScene ui;
    if (r.registerTemplate) ui.RegisterPopup(r.name);
    auto sink = std::make_shared<engine::CapturingLogSink>();
    engine::ScopedLogSink capture(sink);
    int openedEvents = 0;
    auto counting = ui.controller->OnOpenedCountChanged.Connect([&] { ++openedEvents; });
    // The refused popup comes back as nullptr, for which OnCloseAsync returns a completed task, so
    // no frame has to run before the check.
    engine::Task<> wait = ui.controller->ShowPopupAsync<BackIgnoringScreen>(r.name);
    EXPECT_TRUE(wait.IsCompleted());
    EXPECT_TRUE(sink->Contains(r.message, engine::LogLevel::Error)) << (sink->Entries().empty() ? "" : sink->Entries().back().message);
    EXPECT_EQ(ui.controller->ShowPopup<BackIgnoringScreen>(r.name), nullptr);
    ui.Frames(1);
    EXPECT_EQ(ui.Children(ui.root.popups), 0u);
    EXPECT_TRUE(ui.controller->SpawningPopups().empty());
    EXPECT_EQ(ui.controller->OpenedUIElementsCount(), 0);
    // Two attempts were made, awaited and direct, and neither may announce a change.
    EXPECT_EQ(openedEvents, 0);
    // openedEvents is destroyed before ui, so the handler must not stay connected to it.
    counting.Disconnect();
    // The next popup opens without a complaint about the refused one.
    ui.RegisterPopup("Next");
    // Drops the errors of the refusals, so the check below sees only what opening Next logs.
    sink->Clear();
    EXPECT_NE(ui.controller->ShowPopup("Next"), nullptr);
    EXPECT_FALSE(sink->Contains("still in progress"));
  }
}

// The old screen is removed before the new one is spawned, so a failed spawn leaves the stack
// empty here.
TEST(UiControllerTest, AScreenThatCannotSpawnIsLoggedAndTheOldOneIsAlreadyGone) {
  UiScene ui;
  ui.RegisterScreen("GameScreen");
  auto sink = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink capture(sink);
  // The stack is empty, so this only stacks and leaves ReplacedScreen unset.
  ui.controller->ReplaceCurrentScreen("GameScreen");
  // No template is registered under this name: GameScreen is closed first, then the spawn fails.
  ui.controller->ReplaceCurrentScreen("SettingsScreen");
  EXPECT_TRUE(sink->Contains("UI/Screens/SettingsScreen is not opened: Popup prefab not found: UI/Screens/SettingsScreen"));
  EXPECT_EQ(ui.controller->CurrentScreen(), nullptr);
  // Set by the removal, so it holds even though no new screen took the place.
  EXPECT_EQ(ui.controller->ReplacedScreen(), "GameScreen");
}

}  // namespace
}  // namespace BW::Ui
