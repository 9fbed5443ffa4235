/*
 * Exercises the container through small fixture types: where a lookup goes between a child and its
 * parent, what is made and initialised in which order, what wiring errors say, and what dies with
 * a child. Some fixtures write their construction and Initialize calls to one shared journal,
 * which is emptied before a test runs, so an order can be checked as a list of strings. The signal
 * tests fire on the project's bus at handlers bound in a child scene, then destroy the scene to
 * see what is left.
 */
#include "engine/di/Container.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Records construction and initialisation order across the fixtures below.
std::vector<std::string>& Journal() {
  // Built on first use and shared by the whole test program, so entries from one test would leak
  // into the next without the fixture's SetUp.
  static std::vector<std::string> journal;
  return journal;
}

struct IWallet {
  virtual ~IWallet() = default;
  virtual int Count() const = 0;
};
struct IShop {
  virtual ~IShop() = default;
};
// One object with two polymorphic bases at different addresses, so handing it out as IWallet and
// as IShop takes a proper pointer conversion for each. The default count lets it be made without
// arguments.
struct Wallet : IWallet, IShop {
  explicit Wallet(int count = 5) : count(count) {}
  int Count() const override { return count; }
  int count;
};

struct Counter {
  Counter() { Journal().push_back("Counter"); }
};
// The Counter is a constructor argument, so in the journal "Counter" has to come before "Service".
struct Service : IInitializable {
  explicit Service(std::shared_ptr<Counter> counter) : counter(std::move(counter)) { Journal().push_back("Service"); }
  void Initialize() override { Journal().push_back("Service.Initialize"); }
  std::shared_ptr<Counter> counter;
};
// Keeps a plain reference to the container, so a Machine must not be used after its container is
// gone.
struct Machine : IInitializable {
  explicit Machine(Container& container) : container(container) { Journal().push_back("Machine"); }
  void Initialize() override {
    // A state built during Initialize asks for the machine itself.
    self = container.Resolve<Machine>().get();
    Journal().push_back("Machine.Initialize");
  }
  Container& container;
  Machine* self = nullptr;
};

// Declared ahead because the two constructors name each other; a shared_ptr parameter is fine with
// an incomplete type.
struct CycleB;
struct CycleA {
  explicit CycleA(std::shared_ptr<CycleB>) {}
};
struct CycleB {
  explicit CycleB(std::shared_ptr<CycleA>) {}
};
// Its dependency stays unbound until the end of the error test, which then binds it and tries
// again.
struct NeedsMissing {
  explicit NeedsMissing(std::shared_ptr<IShop>) {}
};

class ContainerTest : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
};

TEST_F(ContainerTest, ChildFallsBackToParentAndShadowsIt) {
  Container project;
  project.Bind<Wallet>().As<IWallet>().FromInstance(std::make_shared<Wallet>(1));
  project.Bind<Counter>();
  auto scene = project.CreateChild();
  EXPECT_EQ(scene->Resolve<IWallet>()->Count(), 1);
  // Counter is bound in the project alone, so both containers must hand out the same object, not a
  // copy per scene.
  EXPECT_EQ(scene->Resolve<Counter>(), project.Resolve<Counter>());

  // The scene has already resolved IWallet through its parent, so this also checks that the
  // earlier answer does not stick once the scene has a binding of its own.
  scene->Bind<Wallet>().As<IWallet>().FromInstance(std::make_shared<Wallet>(2));
  EXPECT_EQ(scene->Resolve<IWallet>()->Count(), 2);
  EXPECT_EQ(project.Resolve<IWallet>()->Count(), 1);
  // Wallet derives from IShop, but a binding answers just for the contracts it was given.
  EXPECT_FALSE(project.HasBinding<IShop>());

  // A project service asked for by the scene is still made from the project's bindings.
  project.Bind<Service>();
  // Service is first made after this line, so a dependency lookup that started from the scene
  // would wrongly pick up this Counter.
  scene->Bind<Counter>();
  EXPECT_EQ(scene->Resolve<Service>()->counter, project.Resolve<Counter>());
  EXPECT_NE(scene->Resolve<Counter>(), project.Resolve<Counter>());

  // A child kept past its parent fails loudly instead of reading freed bindings.
  auto orphan = [] {
    // The parent dies when the lambda returns, so the child is already orphaned by the time it is
    // asked for anything.
    Container gone;
    return gone.CreateChild();
  }();
  EXPECT_THROW(orphan->Resolve<Counter>(), ContainerError);
}

TEST_F(ContainerTest, OneInstanceBehindAllContractsOfABinding) {
  // The order of AsSelf and As does not matter.
  Container selfFirst;
  selfFirst.Bind<Wallet>().AsSelf().As<IWallet, IShop>();
  Container selfLast;
  selfLast.Bind<Wallet>().As<IWallet>().As<IShop>().AsSelf();
  for (Container* c : {&selfFirst, &selfLast}) {
    auto self = c->Resolve<Wallet>();
    // The cast moves the pointer to the matching base before comparing, so equality means the same
    // Wallet and not merely an equal one.
    EXPECT_EQ(c->Resolve<IWallet>().get(), static_cast<IWallet*>(self.get()));
    EXPECT_EQ(c->Resolve<IShop>().get(), static_cast<IShop*>(self.get()));
  }

  // Bound as interfaces only, the class itself stays unbound.
  Container interfacesOnly;
  interfacesOnly.Bind<Wallet>().As<IWallet>();
  EXPECT_TRUE(interfacesOnly.HasBinding<IWallet>());
  EXPECT_FALSE(interfacesOnly.HasBinding<Wallet>());
}

// Binding alone constructs nothing. Initialize first makes the eager bindings, then the lazy ones
// that need initialising, and calls their Initialize methods after that.
TEST_F(ContainerTest, InitializeMakesEagerBindingsThenInitialisesInBindingOrder) {
  Container c;
  c.Bind<Machine>().NonLazy();
  c.Bind<Service>();  // lazy, but initialisable: made for its Initialize
  c.Bind<Counter>().NonLazy();
  c.Bind<Wallet>().As<IWallet>();  // lazy and plain: never made
  EXPECT_TRUE(Journal().empty());

  c.Initialize();
  // Machine and Counter are eager and come first. Service is bound between them but is lazy, so it
  // is made third and reuses the existing Counter, which is why "Counter" appears once. The
  // Initialize calls then return to binding order.
  EXPECT_THAT(Journal(), ElementsAre("Machine", "Counter", "Service", "Machine.Initialize", "Service.Initialize"));
  // What the container says it did matches.
  std::vector<std::string> kinds;
  for (const auto& b : c.Bindings())
    kinds.push_back(b.type + (b.eager ? " eager" : "") + (b.initialisable ? " initialised" : ""));
  EXPECT_THAT(kinds, ElementsAre(TypeName<Machine>() + " eager initialised", TypeName<Service>() + " initialised",
                                 TypeName<Counter>() + " eager", TypeName<Wallet>()));
  // Made() follows creation order, so Counter precedes Service here although Bindings() lists them
  // the other way round.
  EXPECT_THAT(c.Made(), ElementsAre(TypeName<Machine>(), TypeName<Counter>(), TypeName<Service>()));
  EXPECT_THAT(c.Initialised(), ElementsAre(TypeName<Machine>(), TypeName<Service>()));
  EXPECT_EQ(c.Resolve<Machine>()->self, c.Resolve<Machine>().get());
  // Initialize closes the container: neither a second run nor a late binding is accepted.
  EXPECT_THROW(c.Initialize(), ContainerError);
  EXPECT_THROW(c.Bind<Wallet>(), ContainerError);
}

TEST_F(ContainerTest, InitialiseOncePerObjectAndNeverTransients) {
  struct Fresh : IInitializable {
    void Initialize() override { Journal().push_back("Fresh.Initialize"); }
  };
  Container c;
  // Made by hand, so "Counter" and "Service" are journalled here, before the container is
  // involved.
  auto service = std::make_shared<Service>(std::make_shared<Counter>());
  c.Bind<Service>().FromInstance(service);
  // The same object behind a second binding must still get a single Initialize call, so the check
  // has to go by object and not by binding.
  c.Bind<Service>().FromInstance(service);
  c.Bind<Fresh>().Transient();
  c.Initialize();
  // No "Fresh.Initialize": a transient has no shared instance that the container could initialise.
  EXPECT_THAT(Journal(), ElementsAre("Counter", "Service", "Service.Initialize"));
}

TEST_F(ContainerTest, ErrorsNameTheChainBeingResolved) {
  Container c;
  c.Bind<CycleA>();
  c.Bind<CycleB>();
  c.Bind<NeedsMissing>();
  try {
    c.Resolve<CycleA>();
    FAIL() << "a cycle must throw";
  } catch (const ContainerError& e) {
    // The chain ends on the type it started with, so the message shows the whole loop.
    EXPECT_THAT(e.what(), HasSubstr("engine::(anonymous namespace)::CycleA -> engine::(anonymous namespace)::CycleB -> "
                                    "engine::(anonymous namespace)::CycleA"));
  }
  try {
    c.Resolve<NeedsMissing>();
    FAIL() << "an unbound dependency must throw";
  } catch (const ContainerError& e) {
    EXPECT_THAT(e.what(), HasSubstr("no binding for engine::(anonymous namespace)::IShop"));
    EXPECT_THAT(e.what(), HasSubstr("NeedsMissing -> engine::(anonymous namespace)::IShop"));
  }
  // A failed resolution leaves nothing half made behind.
  c.Bind<Wallet>().As<IShop>();
  // Succeeds only if the earlier throw left neither a stale entry on the resolution chain nor a
  // remembered failure for NeedsMissing.
  EXPECT_NE(c.Resolve<NeedsMissing>(), nullptr);
}

TEST_F(ContainerTest, ResolveAllGivesParentThenChildInBindingOrder) {
  Container project;
  project.Bind<Wallet>().As<IWallet>().WithArguments(1);
  auto scene = project.CreateChild();
  scene->Bind<Wallet>().As<IWallet>().WithArguments(2);
  scene->Bind<Counter>();
  scene->Bind<Wallet>().As<IWallet>().WithArguments(3);
  std::vector<int> counts;
  // Unlike Resolve, ResolveAll does not let the child shadow its parent: the project gives 1, then
  // the scene gives 2 and 3, with the Counter binding between them skipped.
  for (const auto& wallet : scene->ResolveAll<IWallet>()) counts.push_back(wallet->Count());
  EXPECT_THAT(counts, ElementsAre(1, 2, 3));
  EXPECT_THROW(scene->Resolve<IWallet>(), ContainerError);  // ambiguous within the scene
}

// The name and level are plain values that the caller must supply; the wallet and the container
// are left for the container to fill in.
struct Worker {
  Worker(std::string name, int level, std::shared_ptr<IWallet> wallet, Container& container)
      : name(std::move(name)), level(level), wallet(std::move(wallet)), container(&container) {}
  std::string name;
  int level;
  std::shared_ptr<IWallet> wallet;
  Container* container;
};

// Parameter spellings the convention must accept, and a default constructor it must not prefer.
struct Spellings {
  Spellings() = default;
  Spellings(const std::shared_ptr<IWallet>& wallet, std::shared_ptr<const Counter> counter,
            std::shared_ptr<Container> container)
      : wallet(wallet), counter(std::move(counter)), container(std::move(container)) {}
  std::shared_ptr<IWallet> wallet;
  std::shared_ptr<const Counter> counter;
  std::shared_ptr<Container> container;
};

TEST_F(ContainerTest, InstantiatePassesExtraArgumentsFirstAndResolvesTheRest) {
  Container project;
  project.Bind<Wallet>().As<IWallet>().WithArguments(7);
  auto scene = project.CreateChild();
  // The two arguments fill name and level in order. The string is spelled out as std::string so
  // that its type matches the parameter.
  auto worker = scene->Instantiate<Worker>(std::string("default"), 3);
  EXPECT_EQ(worker->name, "default");
  EXPECT_EQ(worker->level, 3);
  EXPECT_EQ(worker->wallet->Count(), 7);
  // The container passed in is the one Instantiate was called on, even though the wallet came from
  // its parent.
  EXPECT_EQ(worker->container, scene.get());
  // Instantiate makes a new object per call and does not go through a binding.
  EXPECT_NE(scene->Instantiate<Worker>(std::string("x"), 1), worker);

  project.Bind<Counter>();
  auto spelled = scene->Instantiate<Spellings>();
  EXPECT_EQ(spelled->wallet, project.Resolve<IWallet>());
  EXPECT_EQ(spelled->counter, project.Resolve<Counter>());
  EXPECT_EQ(spelled->container.get(), scene.get());
}

TEST_F(ContainerTest, SourcesFactoryGetterAndTransient) {
  struct Settings {
    Wallet initial{9};
  };
  Container c;
  int made = 0;
  // Counts its runs, to show below that Settings is made once however often the wallet is asked
  // for.
  c.Bind<Settings>().FromFactory([&made](Container&) {
    ++made;
    return std::make_shared<Settings>();
  });
  // The getter returns a reference to a member, so the wallet lives inside the Settings object and
  // is not allocated separately.
  c.Bind<Wallet>().As<IWallet>().FromGetter<Settings>([](Settings& s) -> Wallet& { return s.initial; });
  c.Bind<Counter>().Transient();
  EXPECT_EQ(c.Resolve<IWallet>()->Count(), 9);
  EXPECT_EQ(c.Resolve<IWallet>(), c.Resolve<IWallet>());
  EXPECT_EQ(made, 1);
  EXPECT_NE(c.Resolve<Counter>(), c.Resolve<Counter>());

  // A factory that yields null counts as a failed resolution, so callers are not handed an empty
  // pointer.
  c.Bind<IShop>().FromFactory([](Container&) { return std::shared_ptr<IShop>(); });
  EXPECT_THROW(c.Resolve<IShop>(), ContainerError);
}

struct DebugLevelStart {
  int level = 0;
};
// Never declared on a bus, so that firing or binding it must throw.
struct Unused {};
struct Receiver {
  void OnStart(const DebugLevelStart& s) { levels.push_back(s.level); }
  std::vector<int> levels;
};

TEST_F(ContainerTest, SignalBusReachesLiveChildHandlersOnly) {
  auto sink = std::make_shared<CapturingLogSink>();
  ScopedLogSink scoped(sink);
  Container project;
  project.DeclareSignal<DebugLevelStart>();
  auto bus = project.Resolve<SignalBus>();

  bus->Fire(DebugLevelStart{1});  // no scene yet
  EXPECT_TRUE(sink->Contains("DebugLevelStart fired with no subscriber", LogLevel::Info));

  auto scene = project.CreateChild();
  scene->Bind<Receiver>();
  scene->BindSignalTo<DebugLevelStart, Receiver>(&Receiver::OnStart);
  int plain = 0;
  scene->BindSignal<DebugLevelStart>([&plain] { ++plain; });
  // Held past the scene's end on purpose: if levels stays at {4} later, the subscription has
  // ended, not just the object.
  auto receiver = scene->Resolve<Receiver>();
  bus->Fire(DebugLevelStart{4});
  EXPECT_THAT(receiver->levels, ElementsAre(4));
  EXPECT_EQ(plain, 1);

  scene.reset();
  EXPECT_EQ(bus->SubscriberCount<DebugLevelStart>(), 0u);
  bus->Fire(DebugLevelStart{5});
  EXPECT_THAT(receiver->levels, ElementsAre(4));
  EXPECT_EQ(plain, 1);

  EXPECT_THROW(bus->Fire(Unused{}), ContainerError);
  EXPECT_THROW(project.BindSignal<Unused>([] {}), ContainerError);
}

struct WalletUser {
  explicit WalletUser(std::shared_ptr<IWallet> wallet) : wallet(std::move(wallet)) {}
  std::shared_ptr<IWallet> wallet;
};

// A scene container must not be kept alive, or keep its services alive, through the project's
// bus or the project services its own services hold.
TEST_F(ContainerTest, DestroyingAChildReleasesWhatItMadeAndOnlyThat) {
  Container project;
  project.DeclareSignal<DebugLevelStart>();
  project.Bind<Wallet>().As<IWallet>();
  const auto wallet = project.Resolve<IWallet>();
  // Weak pointers watch the scene's services without keeping them alive, which would spoil the
  // check.
  std::weak_ptr<Receiver> receiver;
  std::weak_ptr<WalletUser> user;
  {
    auto scene = project.CreateChild();
    scene->Bind<Receiver>().NonLazy();
    scene->Bind<WalletUser>().NonLazy();
    scene->BindSignalTo<DebugLevelStart, Receiver>(&Receiver::OnStart);
    scene->Initialize();
    receiver = scene->Resolve<Receiver>();
    user = scene->Resolve<WalletUser>();
    // Proves the subscription was live, so the release checked below covers a handler that was
    // really connected.
    project.Resolve<SignalBus>()->Fire(DebugLevelStart{2});
    EXPECT_THAT(receiver.lock()->levels, ElementsAre(2));
    // Three owners: the project's binding, this test and the scene's WalletUser. Destroying the
    // scene must take away exactly the last one.
    EXPECT_EQ(wallet.use_count(), 3);
  }
  EXPECT_TRUE(receiver.expired());
  EXPECT_TRUE(user.expired());
  EXPECT_EQ(wallet.use_count(), 2) << "the project's own binding and this test";
}

}  // namespace
}  // namespace engine
