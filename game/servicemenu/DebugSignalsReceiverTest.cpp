/*
 * Runs the receiver behind a real signal bus and container, with signals fired directly or through
 * the debug page's buttons. Progress is kept in memory, while the wallets and the level starter
 * are fakes, so a case can compare the stored progress, the passed-levels count and the recorded
 * starts. A second test covers the page alone, without a bus.
 */
#include "servicemenu/DebugSignalsReceiver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/PrefsSaveService.h"
#include "economy/FakeWalletService.h"
#include "engine/debug/DebugOptions.h"
#include "engine/prefs/MemoryPreferences.h"
#include "gameplay/ProgressStorage.h"
#include "gameplay/UserProgressService.h"
#include "screen/gamescreen/ILevelStarter.h"
#include "servicemenu/GameplayDebugPage.h"
#include "ui/UiTestSupport.h"

namespace BW::ServiceMenu {
namespace {

// Records the category of each requested start instead of starting anything, so the number and
// kind of starts can be compared.
class RecordingLevelStarter final : public Screen::ILevelStarter {
 public:
  std::vector<Gameplay::LevelCategory> started;
  void StartLatestLevel(Gameplay::LevelCategory category) override { started.push_back(category); }
  void Debug_TestLevel(Gameplay::Level) override {}
};

// The receiver bound as the game scene binds it, with the page firing on the same bus; progress
// starts on level 8 (7 completed) with 7 passed levels.
struct ReceiverScene {
  // Backed by in-memory preferences, so nothing is carried from one scene to the next.
  std::shared_ptr<Gameplay::UserProgressService> progress = std::make_shared<Gameplay::UserProgressService>(
      std::make_shared<Gameplay::ProgressStorage>(
          std::make_shared<Core::PrefsSaveService>(std::make_shared<engine::MemoryPreferences>())));
  std::shared_ptr<RecordingLevelStarter> starter = std::make_shared<RecordingLevelStarter>();
  std::shared_ptr<Economy::FakeWalletService> wallets = std::make_shared<Economy::FakeWalletService>();
  // Kept as the fake wallet so its count can be read directly; the 7 matches the progress set in
  // the constructor.
  std::shared_ptr<Economy::FakeWallet> passed = wallets->Put(Economy::WalletKey::PassedLevels, 7);
  engine::DebugOptions panel;
  // Declared after the services because members are initialised in order and this callback reads
  // them through the captured this.
  Ui::Testing::UiScene ui{[this](engine::Container& c) {
    DeclareDebugSignals(c);
    c.Bind<Gameplay::IUserProgressService>().FromInstance(std::static_pointer_cast<Gameplay::IUserProgressService>(progress));
    c.Bind<Screen::ILevelStarter>().FromInstance(std::static_pointer_cast<Screen::ILevelStarter>(starter));
    c.Bind<Economy::IWalletService>().FromInstance(std::static_pointer_cast<Economy::IWalletService>(wallets));
    // Bound by its interface, which is the type the two signal bindings below name as their
    // target.
    c.Bind<DebugSignalsReceiver>().As<IDebugSignalsReceiver>();
    c.BindSignalTo<DebugLevelStartSignal, IDebugSignalsReceiver>(&IDebugSignalsReceiver::DebugLevelStart);
    c.BindSignalTo<DebugLevelCompleteSignal, IDebugSignalsReceiver>(&IDebugSignalsReceiver::DebugLevelComplete);
  }};

  ReceiverScene() {
    progress->DebugSetCurrentProgressData(7);
    // The page keeps only a weak pointer to the bus, so its buttons work for as long as something
    // else, here the container, holds it.
    GameplayDebugPage::Add(panel, ui.container->Resolve<engine::SignalBus>());
  }
  // The shared pointer returned by Resolve is a temporary, so the reference relies on the
  // container keeping the same bus alive.
  engine::SignalBus& Bus() { return *ui.container->Resolve<engine::SignalBus>(); }
};

TEST(DebugSignalsReceiverTest, TheGameplaySignalsMoveTheProgressAndStartTheLevelOrChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(ReceiverScene&)> fire;
    int progress;  // also the passed levels
    // How many times the level starter must have been called.
    std::size_t starts;
    // When set, firing must throw std::out_of_range and leave the state as it was.
    bool outOfRange = false;
  };
  // Directly fired signals carry a 0-based level, so level 6 is sent as 5. An expected progress of
  // 7 with no starts means the scene's initial state is untouched.
  const Case cases[] = {
      {"start level 6", [](ReceiverScene& s) { s.Bus().Fire(DebugLevelStartSignal{DebugLevelCategory::Default, 5}); }, 5, 1},
      {"start the first level, below the progress",
       [](ReceiverScene& s) { s.Bus().Fire(DebugLevelStartSignal{DebugLevelCategory::Default, 0}); }, 0, 1},
      {"a category that does not exist",
       [](ReceiverScene& s) { s.Bus().Fire(DebugLevelStartSignal{static_cast<DebugLevelCategory>(1), 5}); }, 7, 0, true},
      {"complete without a game screen", [](ReceiverScene& s) { s.Bus().Fire<DebugLevelCompleteSignal>(); }, 7, 0},
      {"the page's first level index", [](ReceiverScene& s) { s.panel.Press("Gameplay", "Start_selected_Level"); }, 0, 1},
      {"the page's level 10",
       [](ReceiverScene& s) {
         // The option is 1-based: 10 is fired as SelectedLevel 9, which is the progress this case
         // expects.
         std::get<std::shared_ptr<engine::DebugOption<int>>>(s.panel.Find("Gameplay", "Level Index")->option)->Set(10);
         s.panel.Press("Gameplay", "Start_selected_Level");
       },
       9, 1},
      {"the page's complete without a game screen", [](ReceiverScene& s) { s.panel.Press("Gameplay", "Complete Level"); }, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case, since a start changes the progress and the wallet.
    ReceiverScene scene;
    if (c.outOfRange) {
      try {
        c.fire(scene);
        // Reached only if firing returned normally, which this case must not do.
        ADD_FAILURE() << "no error";
      } catch (const std::out_of_range& error) {
        // The receiver's exception passes through the bus to the caller of Fire, with its message
        // intact.
        EXPECT_NE(std::string(error.what()).find("debugLevelCategory"), std::string::npos) << error.what();
      }
    } else {
      c.fire(scene);
    }
    EXPECT_EQ(scene.progress->GetCurrentProgressData(Gameplay::LevelCategory::Regular), c.progress);
    EXPECT_EQ(scene.passed->Count(), c.progress);
    // Builds the expected list from the count: 1 gives a single Regular, 0 an empty list.
    EXPECT_EQ(scene.starter->started, std::vector<Gameplay::LevelCategory>(c.starts, Gameplay::LevelCategory::Regular));
  }
}

TEST(DebugSignalsReceiverTest, TheGameplayPageListsItsOptionsInOrderAndShowsTheFirstLevelAtFirst) {
  engine::DebugOptions panel;
  // An empty weak pointer stands for a bus that is gone; locking it gives null.
  GameplayDebugPage::Add(panel, {});
  std::vector<std::string> names;
  for (const auto* entry : panel.EntriesIn("Gameplay")) names.push_back(entry->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Start_selected_Level", "Level Index", "Complete Level"}));
  EXPECT_EQ(std::get<std::shared_ptr<engine::DebugOption<int>>>(panel.Find("Gameplay", "Level Index")->option)->Value(), 1);
  // Press still reports true, although the button's callback returns before firing.
  EXPECT_TRUE(panel.Press("Gameplay", "Start_selected_Level")) << "a panel without a bus does nothing";
}

}  // namespace
}  // namespace BW::ServiceMenu
