/*
 * Runs the scene manager, the singleton base and the reflection helper against a real frame loop
 * and scene loader. Asynchronous loads, unloads and destroys need frames, so the tests step the
 * loop before checking results. Logging and the singleton's instance are process-wide, so the test
 * that uses them puts them back at its end.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "utilities/logging/DevLog.h"
#include "utilities/logging/ILogger.h"
#include "utilities/logging/LogProvider.h"
#include "utilities/scenemanager/BwSceneManager.h"
#include "utilities/scenemanager/ReflectionUtility.h"
#include "utilities/scenemanager/Singleton.h"

namespace BW::Utilities {
namespace {

// Members are built in order and destroyed in reverse: the loader needs the loop, and the
// connection goes before the vector its handler writes to. The signal is static and outlives each
// fixture.
struct SceneManagerFixture : ::testing::Test {
  engine::FrameLoop loop;
  engine::SceneLoader loader{loop};
  std::vector<std::string> unloaded;
  engine::ScopedConnection connection;

  SceneManagerFixture() {
    // Registration order sets the build indexes from 0, so League is 2.
    loader.Register("Main", nullptr);
    loader.Register("Shop", nullptr);
    loader.Register("League", nullptr);
    loader.LoadScene("Main");
    connection = BwSceneManager::SceneUnloaded().Connect([this](const SceneIdentifier& id) { unloaded.push_back(id.Value); });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.Step(0.016);
  }
};

TEST_F(SceneManagerFixture, PushedScenesPopInReverseOrderAndAnEmptyStackThrows) {
  BwSceneManager::PushSceneAsync("Shop");
  // The scene reaches the stack only after its load completes; this frame makes sure Shop is there
  // before League is requested.
  Frames(1);
  BwSceneManager::PushSceneAsync("League");
  Frames(1);
  EXPECT_EQ(BwSceneManager::StackSize(), 2u);
  BwSceneManager::PopSceneAsync();
  Frames(1);
  BwSceneManager::PopSceneAsync();
  Frames(1);
  EXPECT_EQ(unloaded, (std::vector<std::string>{"League", "Shop"}));
  // Caught by hand so that the message can be checked as well as the type.
  try {
    BwSceneManager::PopSceneAsync();
    ADD_FAILURE() << "an empty stack has nothing to pop";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "BwSceneManager::PopSceneAsync: the scene stack is empty");
  }
  // Each of the two pops ran outside a batch, so each freed unused assets once.
  EXPECT_EQ(loader.UnusedAssetsUnloadCount(), 2);
}

// Both unloads are started before the first wait, so they overlap inside the batch and the task
// ends only when both are done.
engine::Task<> UnloadBoth() {
  auto a = BwSceneManager::UnloadSceneAsync(SceneIdentifier("Shop"));
  auto b = BwSceneManager::UnloadSceneAsync(SceneIdentifier("League"));
  auto waitA = a->Wait();
  co_await waitA;
  auto waitB = b->Wait();
  co_await waitB;
}

TEST_F(SceneManagerFixture, UnloadsInsideABatchLeaveAssetsUntilALaterUnload) {
  BwSceneManager::LoadScene(SceneIdentifier("Shop"), engine::LoadSceneMode::Additive);
  BwSceneManager::LoadScene(2, engine::LoadSceneMode::Additive);
  engine::Task<> batch = BwSceneManager::BatchAsync([] { return UnloadBoth(); });
  Frames(2);
  EXPECT_TRUE(batch.IsCompleted());
  EXPECT_EQ(unloaded.size(), 2u);
  // Both unload handlers ran while the flag was false, so they announced their scenes without
  // freeing anything.
  EXPECT_EQ(loader.UnusedAssetsUnloadCount(), 0);
  EXPECT_TRUE(BwSceneManager::shouldUnloadResources);

  // A failing action turns the freeing back on as well.
  engine::Task<> failing = BwSceneManager::BatchAsync([]() -> engine::Task<> { throw std::runtime_error("x"); });
  EXPECT_THROW(failing.Result(), std::runtime_error);
  EXPECT_TRUE(BwSceneManager::shouldUnloadResources);
}

// Awake is final in the base, so OnAwake is the hook; the counter shows how often it ran.
class AudioHub : public Singleton<AudioHub> {
 public:
  int awakened = 0;

 protected:
  void OnAwake() override { ++awakened; }
};

struct Recorder final : ILogger {
  std::vector<std::string> lines;
  std::vector<Utilities::LogLevel> levels;
  // The enum needs its qualifier here because the member function LogLevel hides the name inside
  // the class.
  Utilities::LogLevel LogLevel() const override { return Utilities::LogLevel::All; }
  void Log(Utilities::LogLevel level, const LogCategory&, std::string_view message) override {
    lines.emplace_back(message);
    levels.push_back(level);
  }
  void LogException(const LogCategory&, const std::exception&) override {}
};

TEST_F(SceneManagerFixture, ASecondSingletonLogsOnceAndLeavesTheFirst) {
  auto recorder = std::make_shared<Recorder>();
  // All three steps are needed for a line to arrive: a sink, dispatch turned on and a level that
  // lets Error through.
  LogProvider::Shared().Add(recorder);
  LogProvider::Shared().SetDispatching(true);
  DevLog::SetLogLevel(LogLevel::All);
  auto console = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(console);

  engine::Scene& main = *loader.ActiveScene();
  engine::Node& hubNode = main.CreateNode("Hub");
  // Exist() does not search, while Instance() below searches the loaded scenes and the persistent
  // one before it throws.
  EXPECT_FALSE(AudioHub::Exist());
  try {
    AudioHub::Instance();
    ADD_FAILURE() << "there is no instance yet";
  } catch (const std::logic_error& error) {
    // Only a part of the text is looked for, as the full type name may carry a namespace in front.
    EXPECT_NE(std::string(error.what()).find("AudioHub is needed in the scene, but there is none."), std::string::npos)
        << error.what();
  }
  AudioHub& first = hubNode.AddComponent<AudioHub>();
  engine::Node& other = main.CreateNode("Other");
  // The instance is already set, so this component logs an error and requests its own destruction,
  // which the next frame carries out.
  other.AddComponent<AudioHub>();
  Frames(1);

  EXPECT_EQ(&AudioHub::Instance(), &first);
  EXPECT_EQ(first.awakened, 1);
  EXPECT_EQ(other.GetComponent<AudioHub>(), nullptr);
  EXPECT_EQ(main.Find("Other"), &other) << "only the component goes";
  // Waking moved the hub's root node out of Main.
  EXPECT_EQ(&first.GetScene(), &loader.PersistentScene());
  ASSERT_EQ(recorder->lines.size(), 1u);
  // The text is compared exactly, so it has to change together with the message in Singleton.
  EXPECT_EQ(recorder->lines[0], "Have more that one AudioHub in scene. But this is Singleton! Check project.");
  EXPECT_EQ(recorder->levels[0], LogLevel::Error);

  // The instance reference is static and outlives the fixture; destroying the node empties it, so
  // a later test would start without one.
  loader.PersistentScene().DestroyImmediate(hubNode);
  EXPECT_FALSE(AudioHub::Exist());
  LogProvider::Shared().Remove(recorder);
  LogProvider::Shared().SetDispatching(false);
  DevLog::SetLogLevel(LogLevel::Off);
}

class Wallet : public IReflectable {
 public:
  int Coins() const { return coins_; }
  // The accessors hold a reference to coins_, so they act on this very wallet and must not outlive
  // it.
  std::unordered_map<std::string, Field> ReflectedFields() override { return {{"coins_", FieldOf(coins_)}}; }

 private:
  int coins_ = 5;
};

TEST(ReflectionUtility, ReadsAndWritesListedPrivateFields) {
  Wallet wallet;
  EXPECT_EQ(ReflectionUtility::GetFieldValue<int>("coins_", wallet), 5);
  // The value must have the field's exact type: 9 is stored as int, whereas a long would make
  // any_cast throw std::bad_any_cast.
  ReflectionUtility::SetFieldValue("coins_", wallet, 9);
  EXPECT_EQ(wallet.Coins(), 9);
  // An unlisted name throws during the lookup, before any cast is tried.
  EXPECT_THROW(ReflectionUtility::GetFieldValue<int>("gems_", wallet), std::invalid_argument);
  EXPECT_EQ(SceneIdentifier("Main"), SceneIdentifier(std::string("Main")));
  EXPECT_NE(std::hash<SceneIdentifier>{}(SceneIdentifier("Main")), std::hash<SceneIdentifier>{}(SceneIdentifier("Shop")));
}

}  // namespace
}  // namespace BW::Utilities
