/*
 * Checks the switching rules with small states that write to a journal, then the handover from
 * loading to the game loop on a real scene loader. The first tests take their container and
 * machine from MachineFixture. The last one builds its own set for each run and compares an event
 * list filled by the A/B test double and by a probe component in the loaded scene.
 */
#include "boot/GameStateMachine.h"

#include <gtest/gtest.h>

#include "boot/LoadLevelState.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/SceneLoader.h"

namespace BW::Infrastructure::StateMachine {
namespace {

// Shared by the test states and alive across tests, so the fixture's constructor clears it.
std::vector<std::string> journal;

struct FirstState final : GameStates::IState {
  // Keeps a bare pointer because the machine owns its states; a shared_ptr back to it would form a
  // cycle, and neither would be freed.
  explicit FirstState(std::shared_ptr<GameStateMachine> machine) : machine_(machine.get()) {}
  void Enter() override {
    journal.push_back(std::string("enter first, active is me: ") + (machine_->ActiveState() == this ? "yes" : "no"));
  }
  void Exit() override { journal.push_back("exit first"); }
  GameStateMachine* machine_;
};

struct NamedState final : GameStates::IPayloadedState<std::string> {
  void Enter(std::string name) override { journal.push_back("enter named " + name); }
  void Exit() override { journal.push_back("exit named"); }
};

struct MachineFixture : ::testing::Test {
  engine::Container container;
  std::shared_ptr<GameStateMachine> machine;
  MachineFixture() {
    journal.clear();
    container.Bind<GameStatesFactory>();
    container.Bind<GameStateMachine>();
    machine = container.Resolve<GameStateMachine>();
  }
};

TEST_F(MachineFixture, EnteringExitsTheActiveStateAndTheNewOneIsActiveInsideItsEnter) {
  machine->AddState<FirstState>();
  machine->AddState<NamedState>();

  machine->Enter<FirstState>();
  // Entering the active state again is no special case: the same instance is exited and then
  // entered.
  machine->Enter<FirstState>();
  machine->Enter<NamedState>(std::string("Gameplay"));

  EXPECT_EQ(journal, (std::vector<std::string>{"enter first, active is me: yes", "exit first",
                                               "enter first, active is me: yes", "exit first", "enter named Gameplay"}));
  EXPECT_EQ(machine->ActiveState(), &machine->GetState<NamedState>());
}

TEST_F(MachineFixture, UnknownOrTwiceAddedStatesAreProgrammingErrors) {
  // The lookup throws before the active pointer is changed, so the machine can still be used
  // below.
  EXPECT_THROW(machine->Enter<FirstState>(), std::logic_error);
  machine->RemoveState<FirstState>();  // not there: nothing happens
  machine->AddState<FirstState>();
  EXPECT_THROW(machine->AddState<FirstState>(), std::logic_error);
  machine->RemoveState<FirstState>();
  EXPECT_FALSE(machine->HasState<FirstState>());
}

struct RecordingAbTests final : Boot::IBootAbTests {
  std::function<void()> onApply;
  void Apply() override { onApply(); }
};

// Notes whether the game scene starts while the machine is already in the game loop.
struct StartProbe final : engine::Component {
  StartProbe(std::vector<std::string>* events, GameStateMachine* machine) : events_(events), machine_(machine) {}
  void Start() override {
    const bool inLoop = machine_->ActiveState() == &machine_->GetState<GameStates::GameLoopState>();
    events_->push_back(inLoop ? "scene starts in the loop" : "scene starts early");
  }
  std::vector<std::string>* events_;
  GameStateMachine* machine_;
};

TEST_F(MachineFixture, TheGameSceneIsHeldAtNinetyPercentUntilTheAbTestsAreAppliedAndTheLoopIsEnteredFirst) {
  // The second run makes Apply throw and expects the same events: a broken test must not keep the
  // game from starting.
  for (const bool applyThrows : {false, true}) {
    engine::FrameLoop loop;
    engine::SceneLoader scenes(loop);
    engine::Container container;
    container.Bind<GameStatesFactory>();
    container.Bind<GameStateMachine>();
    auto machine = container.Resolve<GameStateMachine>();
    std::vector<std::string> events;
    scenes.Register("Gameplay",
                    [&](engine::Scene& scene) { scene.CreateNode("Probe").AddComponent<StartProbe>(&events, machine.get()); });
    auto abTests = std::make_shared<RecordingAbTests>();
    abTests->onApply = [&] {
      // A scene that can already be found by name here means Apply came too late.
      events.push_back(scenes.GetSceneByName("Gameplay") ? "apply after activation" : "apply");
      if (applyThrows) throw std::runtime_error("broken test");
    };
    container.Bind<Boot::IBootAbTests>().FromInstance(std::static_pointer_cast<Boot::IBootAbTests>(abTests));
    // The empty owner makes this pointer non-owning, so releasing the container's copy does not
    // delete the loader, which lives on the stack.
    container.Bind<engine::SceneLoader>().FromInstance(std::shared_ptr<engine::SceneLoader>(std::shared_ptr<void>(), &scenes));
    machine->AddState<GameStates::LoadLevelState>();
    machine->AddState<GameStates::GameLoopState>();

    machine->Enter<GameStates::LoadLevelState>(std::string("Gameplay"));
    EXPECT_TRUE(events.empty());  // nothing is applied before the load has reached 0.9
    // Stops once both events are in. The limit of 10 frames turns a load that never finishes into
    // a failed expectation instead of an endless loop.
    for (int frame = 0; frame < 10 && events.size() < 2; ++frame) loop.Step(1.0 / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"apply", "scene starts in the loop"})) << applyThrows;
    // Loading must also end without an error in the run where Apply threw, so the exception may
    // not reach this task.
    EXPECT_TRUE(machine->GetState<GameStates::LoadLevelState>().Loading().IsCompletedSuccessfully());
  }
}

}  // namespace
}  // namespace BW::Infrastructure::StateMachine
