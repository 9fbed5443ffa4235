/*
 * Checks when the loader applies its requests and in which order it announces them. The fixture
 * registers three small scenes and writes the loader's signals to a log, which the first test
 * compares as a whole. Frames advance only through loop.Step, so each expectation is tied to a
 * known number of frames.
 */
#include "engine/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Loads another scene from its own Update.
class Switcher : public Component {
 public:
  explicit Switcher(SceneLoader& loader) : loader_(loader) {}
  int updates = 0;

 protected:
  void Update(const FrameTime&) override {
    // The count limits this to one request. It is made mid-frame, so it stays queued until this
    // Update has returned, and applying it destroys this component.
    if (++updates == 1) loader_.LoadScene("Game");
  }

 private:
  SceneLoader& loader_;
};

struct LoaderFixture : ::testing::Test {
  FrameLoop loop;
  SceneLoader loader{loop};
  std::vector<std::string> log;
  // Declared last so the handlers, which write to log, are disconnected before log and loader are
  // destroyed.
  ConnectionBag connections;

  LoaderFixture() {
    loader.Register("Boot", [this](Scene& s) { s.CreateNode("Boot").AddComponent<Switcher>(loader); });
    loader.Register("Game", [](Scene& s) { s.CreateNode("Field"); });
    loader.Register("Popup", [](Scene& s) { s.CreateNode("Popup"); });
    connections += loader.SceneLoaded.Connect([this](Scene& s, LoadSceneMode) { log.push_back("loaded " + s.Name()); });
    connections += loader.SceneUnloaded.Connect([this](const std::string& n) { log.push_back("unloaded " + n); });
    connections += loader.ActiveSceneChanged.Connect([this](Scene*, Scene* now) {
      log.push_back("active " + (now ? now->Name() : std::string("none")));
    });
  }
};

TEST_F(LoaderFixture, ASceneMayReplaceItselfFromItsOwnUpdate) {
  // No frame is running, so Boot is active when the call returns.
  loader.LoadScene("Boot");
  EXPECT_EQ(loader.ActiveScene()->Name(), "Boot");
  Node& splash = loader.ActiveScene()->CreateNode("Splash");
  loader.DontDestroyOnLoad(splash);
  loop.Step(0.016);
  EXPECT_EQ(log, (std::vector<std::string>{"active Boot", "loaded Boot", "active Game", "loaded Game", "unloaded Boot"}));
  EXPECT_EQ(loader.SceneCount(), 1u);
  EXPECT_EQ(loader.PersistentScene().Find("Splash"), &splash) << "kept across the change";
}

TEST_F(LoaderFixture, AsyncLoadsWaitAFrameAndHeldActivationStopsAtNinetyPercent) {
  loader.LoadScene("Game");
  auto popup = loader.LoadSceneAsync("Popup", LoadSceneMode::Additive);
  ASSERT_NE(popup, nullptr);
  popup->allowSceneActivation = false;
  EXPECT_FALSE(popup->IsDone());
  // The first step already reaches 0.9; the second shows that the held load stays there.
  loop.Step(0.016);
  loop.Step(0.016);
  EXPECT_FALSE(popup->IsDone());
  EXPECT_FLOAT_EQ(popup->Progress(), 0.9f);
  popup->allowSceneActivation = true;
  loop.Step(0.016);
  EXPECT_TRUE(popup->IsDone());
  EXPECT_EQ(loader.SceneCount(), 2u);
  EXPECT_EQ(loader.ActiveScene()->Name(), "Game") << "an additive load keeps the active scene";

  // Requested between frames, so the very next step completes it.
  auto unload = loader.UnloadSceneAsync("Popup");
  ASSERT_NE(unload, nullptr);
  loop.Step(0.016);
  EXPECT_TRUE(unload->IsDone());
  EXPECT_EQ(loader.SceneCount(), 1u);
  auto sink = std::make_shared<CapturingLogSink>();
  ScopedLogSink scoped(sink);
  EXPECT_EQ(loader.LoadSceneAsync("Nope"), nullptr);
  EXPECT_TRUE(sink->Contains("\"Nope\"", LogLevel::Error));
}

}  // namespace
}  // namespace engine
