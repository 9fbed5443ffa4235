/*
 * Pins down the order and timing of component callbacks, and how nodes are destroyed,
 * instantiated, injected, reparented and cloned. Most tests attach Probe components that write to
 * a shared journal, run frames with Step, and compare the whole journal, so a missing, extra or
 * misplaced call fails. The journal is often cleared after the setup so that only the calls under
 * test remain. Logged warnings and errors are caught by a sink installed for the scope of a test.
 */
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/Injection.h"
#include "engine/scene/Math.h"
#include "engine/scene/NodeLifetime.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Writes every lifecycle call to a shared journal as "<tag>.<hook>".
class Probe : public Component {
 public:
  Probe(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
  std::string injected;
  // Runs inside Update, after the note is written, so a test can act on the scene in the middle of
  // a frame.
  std::function<void()> onUpdate;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update(const FrameTime&) override {
    Note("Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate(const FrameTime&) override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // With tag "shop" and injected "7", Awake is written as "shop.Awake[7]"; without an injected
  // value the brackets are left out. A bracket therefore proves that injection came before the
  // hook.
  void Note(const char* hook) {
    journal_.push_back(tag_ + "." + hook + (injected.empty() ? "" : "[" + injected + "]"));
  }
  Journal& journal_;
  std::string tag_;
};

struct SceneFixture : ::testing::Test {
  Journal journal;  // outlives the scene, whose teardown still writes to it
  FrameLoop loop;
  Scene scene;
  // Frames reach the scene only once it is attached; waking does not depend on it.
  SceneFixture() { scene.Attach(loop); }
  void Step() { loop.Step(1.0 / 60.0); }
};

TEST_F(SceneFixture, LifecycleRunsInOrderAndAddedComponentsWaitForTheNextFrame) {
  Node& node = scene.CreateNode("A");
  Probe& probe = node.AddComponent<Probe>(journal, "a");
  // Awake and OnEnable run inside AddComponent, while Start waits for a frame.
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));

  Step();
  Step();
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                              "a.LateUpdate"}));

  // Added from inside an Update: woken at once, first updated a frame later.
  journal.clear();
  probe.onUpdate = [&] {
    // The count check stops a second addition: a updates again in the next step, when the node
    // already has two probes.
    if (node.GetComponents<Probe>().size() == 1) node.AddComponent<Probe>(journal, "b");
  };
  Step();
  // The new probe gets no LateUpdate in this frame either, although it was added before that
  // phase.
  EXPECT_EQ(journal, (Journal{"a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
  journal.clear();
  Step();
  // Start runs ahead of the Update phase, so b.Start comes before a.Update even though a is the
  // older component.
  EXPECT_EQ(journal, (Journal{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(SceneFixture, ActiveFlagAndEnabledSwitchRaiseEnableAndDisableOnlyOnChange) {
  Node& parent = scene.CreateNode("P");
  Node& child = scene.CreateNode("C", &parent);
  Probe& probe = child.AddComponent<Probe>(journal, "c");
  journal.clear();

  child.SetActive(false);
  parent.SetActive(false);  // child already inactive: nothing
  child.SetActive(true);    // parent inactive: still nothing
  EXPECT_EQ(journal, (Journal{"c.OnDisable"}));
  EXPECT_FALSE(child.ActiveInHierarchy());

  // The child's own flag was already switched back on, so activating the parent is what enables
  // it.
  parent.SetActive(true);
  probe.SetEnabled(false);
  // The repeated call changes nothing and must add no second OnDisable.
  probe.SetEnabled(false);
  EXPECT_EQ(journal, (Journal{"c.OnDisable", "c.OnEnable", "c.OnDisable"}));

  // Start waits for the first frame in which it is enabled.
  journal.clear();
  // No frame has run yet in this test, so Start is still owed; a disabled probe does not receive
  // it.
  Step();
  EXPECT_TRUE(journal.empty());
  // OnEnable comes at once from this call, Start only with the step after it.
  probe.SetEnabled(true);
  Step();
  EXPECT_EQ(journal, (Journal{"c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(SceneFixture, DestroyIsDeferredToTheEndOfTheFrameAndFreesTheSubtree) {
  Node& other = scene.CreateNode("Other");
  Probe& o = other.AddComponent<Probe>(journal, "other");
  Node& root = scene.CreateNode("Root");
  Node& child = scene.CreateNode("Child", &root);
  Probe& a = root.AddComponent<Probe>(journal, "root");
  child.AddComponent<Probe>(journal, "child");
  // Uses up the Start calls, so the journal below holds only what the destruction frame adds.
  Step();
  journal.clear();

  // A Ref turns false once its node is freed, so it can be tested where the plain reference could
  // not.
  Ref<Node> childRef = child.GetRef();
  // Requested from inside an update: still there for the rest of the frame, but no longer updated.
  o.onUpdate = [&] {
    if (!root.IsDestroyRequested()) {
      scene.Destroy(root);
      // The second request is deliberate: the journal must still show one OnDisable and one
      // OnDestroy per probe.
      scene.Destroy(root);
    }
    EXPECT_TRUE(childRef);
    // Only the root was passed to Destroy, so the mark must have spread to its descendants.
    EXPECT_TRUE(child.IsDestroyRequested());
  };
  a.onUpdate = [] { FAIL() << "a node asked to be destroyed must not update again"; };
  Step();
  EXPECT_FALSE(childRef);
  EXPECT_EQ(scene.NodeCount(), 1u);
  // The whole subtree is disabled before any of it gets OnDestroy, parent before child in both
  // passes.
  EXPECT_EQ(journal, (Journal{"other.Update", "other.LateUpdate", "root.OnDisable",
                              "child.OnDisable", "root.OnDestroy", "child.OnDestroy"}));
  EXPECT_EQ(scene.Roots(), (std::vector<Node*>{&other}));
}

TEST_F(SceneFixture, DestroyImmediateFreesAtOnceOutsideCallbacksOnlyAndOnlyItsOwnNodes) {
  auto sink = std::make_shared<CapturingLogSink>();
  ScopedLogSink scoped(sink);
  Node& gone = scene.CreateNode("Gone");
  gone.AddComponent<Probe>(journal, "gone");
  journal.clear();
  // No callback is running, so both hooks have been called and the node is gone when this returns.
  scene.DestroyImmediate(gone);
  EXPECT_EQ(journal, (Journal{"gone.OnDisable", "gone.OnDestroy"}));
  EXPECT_EQ(scene.NodeCount(), 0u);

  // From inside an update it waits for the end of the frame.
  Node& self = scene.CreateNode("Self");
  Probe& p = self.AddComponent<Probe>(journal, "self");
  Ref<Node> selfRef = self.GetRef();
  p.onUpdate = [&] {
    // Freeing the node here would destroy the component whose Update is still executing, so the
    // request is put off and a warning logged.
    scene.DestroyImmediate(self);
    EXPECT_TRUE(selfRef) << "still there for the rest of the frame";
  };
  Step();
  EXPECT_FALSE(selfRef);
  EXPECT_TRUE(sink->Contains("freed at the end of the frame", LogLevel::Warning));

  // A node of another scene is refused; neither scene loses anything.
  Scene other("Other");
  Node& mine = scene.CreateNode("Mine");
  Node& theirs = other.CreateNode("Theirs");
  // Called on scene with a node owned by other; both node lists are checked below to be unchanged.
  scene.DestroyImmediate(theirs);
  EXPECT_TRUE(sink->Contains("belongs to another scene", LogLevel::Error));
  EXPECT_EQ(scene.Find("Mine"), &mine);
  EXPECT_EQ(other.Find("Theirs"), &theirs);
  EXPECT_EQ(other.NodeCount(), 1u);
}

TEST_F(SceneFixture, DestroyingOneComponentLeavesItsNode) {
  Node& node = scene.CreateNode("N");
  Probe& first = node.AddComponent<Probe>(journal, "x");
  node.AddComponent<Probe>(journal, "y");
  journal.clear();
  scene.Destroy(first);
  EXPECT_EQ(node.GetComponents<Probe>().size(), 1u);  // a destroy-requested one is not found
  Step();
  // x is marked before its first frame, so it gets neither Start nor Update. It still gets
  // OnDisable and OnDestroy at the end of the frame, because it was enabled when added.
  EXPECT_EQ(journal, (Journal{"y.Start", "y.Update", "y.LateUpdate", "x.OnDisable", "x.OnDestroy"}));
  EXPECT_EQ(node.Components().size(), 1u);
}

TEST_F(SceneFixture, AComponentAskedToGoStillGoesWhenItsNodeMovesScenesThatFrame) {
  Scene other("Other");
  // Both scenes hang on one loop, so a single Step advances the two together.
  other.Attach(loop);
  other.CreateNode("Resident").AddComponent<Probe>(journal, "resident");
  Node& node = scene.CreateNode("Kept");
  Probe& leaving = node.AddComponent<Probe>(journal, "leaving");
  node.AddComponent<Probe>(journal, "staying");
  Step();
  scene.Destroy(leaving);
  // The node changes scenes while the component's removal is still pending; the request must not
  // be lost with the old scene.
  scene.MoveToScene(node, other);
  Step();
  journal.clear();
  Step();
  // The moved node updates after the resident that was there first, and the component marked for
  // removal no longer appears.
  EXPECT_EQ(journal, (Journal{"resident.Update", "staying.Update", "resident.LateUpdate", "staying.LateUpdate"}));
  EXPECT_EQ(node.Components().size(), 1u);

  // Another scene's component is not taken.
  auto sink = std::make_shared<CapturingLogSink>();
  ScopedLogSink scoped(sink);
  // The node now belongs to other, so its former scene has to refuse the component and leave it
  // unmarked.
  scene.Destroy(*node.GetComponent<Probe>());
  EXPECT_FALSE(node.GetComponent<Probe>()->IsDestroyRequested());
  EXPECT_TRUE(sink->Contains("belongs to another scene", LogLevel::Error));
}

TEST_F(SceneFixture, TemplatesAreInjectedBeforeAnyComponentWakes) {
  auto templates = std::make_shared<TemplateRegistry>();
  templates->Register("UI/Popups/Inner", [&](Node& root, const InstantiateArgs&) {
    root.AddComponent<Probe>(journal, "inner");
  });
  templates->Register("UI/Popups/ShopPopup", [&](Node& root, const InstantiateArgs& args) {
    EXPECT_NE(args.Find<int>(), nullptr);
    root.AddComponent<Probe>(journal, "shop");
    Node& content = root.GetScene().CreateNode("Content", &root);
    content.AddComponent<Probe>(journal, "content");
    // A template built inside another one carries its own arguments, yet its components also wait
    // until the outer build is finished.
    root.GetScene().Instantiate("UI/Popups/Inner", &content, InstantiateArgs(std::string("inner-arg")));
    EXPECT_TRUE(journal.empty()) << "nothing wakes while the template builds";
  });
  scene.SetTemplates(templates);
  scene.SetInjector([](Component& c, const InstantiateArgs& args) {
    // A reference cast throws on a component of another type, so this injector fits only templates
    // made of probes.
    auto& probe = dynamic_cast<Probe&>(c);
    if (const int* n = args.Find<int>()) probe.injected = std::to_string(*n);
    if (const std::string* s = args.Find<std::string>()) probe.injected = *s;
  });

  Node& canvas = scene.CreateNode("Canvas");
  // The 7 reaches both shop and content, which the outer template builds; inner receives only its
  // own string.
  Node* popup = scene.Instantiate("UI/Popups/ShopPopup", &canvas, InstantiateArgs(7));
  ASSERT_NE(popup, nullptr);
  // The instance is named after the last part of the template path.
  EXPECT_EQ(popup->Name(), "ShopPopup");
  EXPECT_EQ(scene.Find("Canvas/ShopPopup/Content/Inner"), popup->Find("Content/Inner"));
  // Each component gets Awake and OnEnable together before the next one wakes, parents before
  // children.
  EXPECT_EQ(journal, (Journal{"shop.Awake[7]", "shop.OnEnable[7]", "content.Awake[7]", "content.OnEnable[7]",
                              "inner.Awake[inner-arg]", "inner.OnEnable[inner-arg]"}));
}

TEST_F(SceneFixture, UnknownTemplateIsLoggedAndGivesNothing) {
  auto sink = std::make_shared<CapturingLogSink>();
  ScopedLogSink scoped(sink);
  scene.SetTemplates(std::make_shared<TemplateRegistry>());
  EXPECT_EQ(scene.Instantiate("UI/Popups/Missing"), nullptr);
  EXPECT_TRUE(sink->Contains("UI/Popups/Missing", LogLevel::Error));
}

TEST_F(SceneFixture, InactiveTemplateRootWakesButDoesNotEnable) {
  Node& popup = scene.Instantiate(
      [&](Node& root, const InstantiateArgs&) {
        root.AddComponent<Probe>(journal, "p");
        // Switched off while still building, so the component is awake but has not been enabled
        // when Instantiate returns.
        root.SetActive(false);
      },
      "Popup");
  EXPECT_EQ(journal, (Journal{"p.Awake"}));
  popup.SetActive(true);
  EXPECT_EQ(journal, (Journal{"p.Awake", "p.OnEnable"}));
}

TEST_F(SceneFixture, ReparentingKeepsTheWorldPoseAndRejectsCycles) {
  Node& a = scene.CreateNode("A");
  a.SetLocalPosition({1, 2, 3});
  a.SetLocalEulerAngles({0, 90, 0});
  a.SetLocalScale({2, 2, 2});
  Node& b = scene.CreateNode("B");
  b.SetPosition({1, 2, 5});

  // Keeping the world pose means new local values: b lies (0, 0, 2) from a, which becomes (-1, 0,
  // 0) in a's turned and doubled frame.
  b.SetParent(&a);
  const glm::vec3 world = b.Position();
  EXPECT_NEAR(world.x, 1, 1e-5);
  EXPECT_NEAR(world.z, 5, 1e-5);
  // +z of the world is -x in a's frame (a turned +z to +x), halved by a's scale.
  EXPECT_NEAR(b.LocalPosition().x, -1, 1e-5);
  // The local scale has to shrink to 0.5, since 0.5 times a's 2 gives the world scale of 1 that b
  // had before.
  EXPECT_NEAR(b.LossyScale().x, 1, 1e-5);

  // Only a is moved; b keeps its local position and has to follow.
  a.SetLocalPosition({0, 0, 0});
  EXPECT_NEAR(b.Position().x, 0, 1e-5);  // local (-1,0,0) turned and doubled: world (0,0,2)
  EXPECT_NEAR(b.Position().z, 2, 1e-5);

  auto sink = std::make_shared<CapturingLogSink>();
  ScopedLogSink scoped(sink);
  // b is already a child of a, so this would close a loop; the call is refused and a stays a root.
  a.SetParent(&b);
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_TRUE(sink->Contains("cannot be moved", LogLevel::Error));
}

TEST(SceneMath, EulerConventionTurnsForwardTowardRightAndRoundTrips) {
  const glm::vec3 forward = EulerDegrees(0, 90, 0) * glm::vec3(0, 0, 1);
  EXPECT_NEAR(forward.x, 1, 1e-6);
  EXPECT_NEAR(forward.z, 0, 1e-6);
  // A 75-degree tilt about x turns forward downward (left-handed, y up).
  const glm::vec3 tilted = EulerDegrees(75, 0, 0) * glm::vec3(0, 0, 1);
  // The exact value is minus the sine of 75 degrees, about -0.966.
  EXPECT_LT(tilted.y, -0.9f);

  // The comparison is on the angles themselves, so 350 has to come back as 350 and not as the
  // equivalent -10.
  for (glm::vec3 angles : {glm::vec3(75, 0, 0), glm::vec3(10, 200, 30), glm::vec3(350, 45, 300)}) {
    const glm::vec3 back = ToEulerDegrees(EulerDegrees(angles));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], angles[i], 1e-3) << i;
  }
}

TEST_F(SceneFixture, SceneDestructionFreesEverythingWithCallbacks) {
  {
    FrameLoop local;
    // Not attached to any loop, which shows that waking and teardown need no frames. Without a
    // frame there is no Start in the journal.
    Scene temporary;
    temporary.CreateNode("N").AddComponent<Probe>(journal, "n");
  }
  EXPECT_EQ(journal, (Journal{"n.Awake", "n.OnEnable", "n.OnDisable", "n.OnDestroy"}));
}

TEST_F(SceneFixture, DestroyTokenIsCancelledWhenTheNodeIsFreed) {
  Node& node = scene.CreateNode("View");
  // Taken while the node is alive; the token can still be queried after the node is gone.
  CancellationToken token = GetCancellationTokenOnDestroy(node);
  EXPECT_TRUE(token.CanBeCanceled());
  Step();
  // Only marks the node, so the token stays uncancelled until the step that frees it.
  scene.Destroy(node);
  EXPECT_FALSE(token.IsCancellationRequested()) << "cancelled when freed, not when asked";
  Step();
  EXPECT_TRUE(token.IsCancellationRequested());
}

struct IGreeter {
  virtual ~IGreeter() = default;
  virtual std::string Greeting() const = 0;
};
struct Greeter : IGreeter {
  std::string Greeting() const override { return "hello"; }
};

// Injected view: records what it had at its first enable.
class GreeterView : public Component, public IInjectable {
 public:
  explicit GreeterView(Journal& journal) : journal_(journal) {}
  // Takes the service from the container and the level from the arguments; without an int argument
  // the level stays 0.
  void Inject(Container& container, const InstantiateArgs& args) override {
    greeter_ = container.Resolve<IGreeter>();
    if (const int* n = args.Find<int>()) level_ = *n;
  }

 protected:
  void OnEnable() override {
    // Writes "hello 3" for a resolved greeter and level 3. Had the enable come before injection,
    // the entry would read "not injected".
    journal_.push_back(greeter_ ? greeter_->Greeting() + " " + std::to_string(level_) : "not injected");
  }

 private:
  Journal& journal_;
  std::shared_ptr<IGreeter> greeter_;
  int level_ = 0;
};

// Built by the container's convention: extra argument first, then a service.
class ConstructedView : public Component {
 public:
  ConstructedView(std::string tag, std::shared_ptr<IGreeter> greeter) : tag(std::move(tag)), greeter(std::move(greeter)) {}
  std::string tag;
  std::shared_ptr<IGreeter> greeter;
};

TEST_F(SceneFixture, ContainerInjectsTemplateComponentsBeforeTheirFirstEnable) {
  auto container = std::make_shared<Container>();
  // Views ask for the interface, so the concrete type is bound under IGreeter.
  container->Bind<Greeter>().As<IGreeter>();
  scene.SetInjector(ContainerInjector(container));
  scene.Instantiate([&](Node& root, const InstantiateArgs&) { root.AddComponent<GreeterView>(journal); },
                    "View", nullptr, InstantiateArgs(3));
  EXPECT_EQ(journal, (Journal{"hello 3"}));

  Node& node = scene.CreateNode("Other");
  // Here the dependencies arrive through the constructor: the string passed as an extra argument
  // fills tag, and the container supplies the greeter.
  auto& built = AddComponentFromContainer<ConstructedView>(node, *container, std::string("tag"));
  EXPECT_EQ(built.tag, "tag");
  ASSERT_NE(built.greeter, nullptr);
  EXPECT_EQ(built.greeter->Greeting(), "hello");
}

// Copyable on purpose: the clone test copies it with its settings.
class Tint : public CloneableComponent<Tint> {
 public:
  // The journal is a pointer so that it may be null, which turns the notes off. A copy carries the
  // same pointer and so writes to the same journal.
  explicit Tint(Journal* journal = nullptr, int shade = 0) : shade(shade), journal_(journal) {}
  int shade;

 protected:
  void OnEnable() override {
    if (journal_) journal_->push_back(GetNode().Name() + " " + std::to_string(shade));
  }

 private:
  Journal* journal_;
};

TEST_F(SceneFixture, CloneCopiesTheSubtreeWithItsCopyableComponents) {
  auto sink = std::make_shared<CapturingLogSink>();
  ScopedLogSink scoped(sink);
  Node& trail = scene.CreateNode("Trail");
  trail.SetLocalPosition({1, 2, 3});
  trail.AddComponent<Tint>(&journal, 7);
  // Probe does not derive from CloneableComponent, so the clone leaves it out and logs a warning.
  trail.AddComponent<Probe>(journal, "not copyable");
  Node& tip = scene.CreateNode("Tip", &trail);
  // The copy must inherit the inactive flag; otherwise its Tint would be enabled and add "Tip 9"
  // to the journal.
  tip.SetActive(false);
  tip.AddComponent<Tint>(&journal, 9);
  // Drops the note from the original's own enable, so the single "Trail 7" below can only come
  // from the copy.
  journal.clear();

  Node& parent = scene.CreateNode("Parent");
  Node& copy = scene.Clone(trail, &parent);
  EXPECT_EQ(copy.Parent(), &parent);
  EXPECT_EQ(copy.LocalPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(copy.GetComponent<Tint>()->shade, 7);
  EXPECT_NE(copy.GetComponent<Tint>(), trail.GetComponent<Tint>());
  EXPECT_EQ(copy.GetComponent<Probe>(), nullptr);
  EXPECT_TRUE(sink->Contains("cannot be copied", LogLevel::Warning));
  ASSERT_NE(copy.Find("Tip"), nullptr);
  EXPECT_FALSE(copy.Find("Tip")->ActiveSelf());
  EXPECT_EQ(journal, (Journal{"Trail 7"})) << "the copy wakes like a template instance";

  // The copy lives on its own.
  scene.Destroy(trail);
  Step();
  EXPECT_EQ(copy.GetComponent<Tint>()->shade, 7);
}

// Holds a node, a component inside its own subtree and one outside it, like a view wired to its
// parts and to a shared service object.
class Wiring : public CloneableComponent<Wiring> {
 public:
  Node* part = nullptr;
  Tint* tint = nullptr;
  Tint* outside = nullptr;
  Probe* leftOut = nullptr;

 protected:
  // Runs on the copy, whose fields still hold the original's pointers. Map returns the counterpart
  // for something inside the copied subtree, the same pointer for something outside it, and null
  // for a component that was not copied.
  void RemapReferences(const CloneMap& map) override {
    leftOut = map.Map(leftOut);
    part = map.Map(part);
    tint = map.Map(tint);
    outside = map.Map(outside);
  }
};

TEST_F(SceneFixture, CloneMovesReferencesIntoTheSubtreeOntoTheCopies) {
  auto sink = std::make_shared<CapturingLogSink>();
  ScopedLogSink scoped(sink);
  Node& shared = scene.CreateNode("Shared");
  Tint& sharedTint = shared.AddComponent<Tint>();
  Node& panel = scene.CreateNode("Panel");
  Node& icon = scene.CreateNode("Icon", &panel);
  Tint& iconTint = icon.AddComponent<Tint>(nullptr, 3);
  Node& label = scene.CreateNode("Label", &panel);
  // Lies inside the copied subtree but cannot be copied, which is the case that must map to null.
  Probe& probe = label.AddComponent<Probe>(journal, "not copyable");
  auto& wiring = panel.AddComponent<Wiring>();
  wiring.part = &label;
  wiring.tint = &iconTint;
  wiring.outside = &sharedTint;
  wiring.leftOut = &probe;

  Node& copy = scene.Clone(panel);
  const Wiring& copied = *copy.GetComponent<Wiring>();
  // Compared with what Find reaches from the copy, so a pointer left on the original label would
  // fail.
  EXPECT_EQ(copied.part, copy.Find("Label"));
  EXPECT_EQ(copied.tint, copy.Find("Icon")->GetComponent<Tint>());
  EXPECT_EQ(copied.outside, &sharedTint) << "what lies outside the copied subtree stays shared";
  EXPECT_EQ(copied.leftOut, nullptr) << "a component left out of the copy is not reached in the original";
  EXPECT_EQ(wiring.tint, &iconTint) << "the original keeps its own";
}

}  // namespace
}  // namespace engine
