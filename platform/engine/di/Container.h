#pragma once
// The dependency-injection container: the composition root's registry of services.
//
// A project container lives for the whole run; each scene gets a child (CreateChild) that lives as long
// as the scene. Lookup tries the container itself, then its parent, and so on up. Every binding is one
// shared instance per container unless it is Transient, and all the contracts of one binding resolve to
// that same instance.
//
// Binding (one statement per service, in the order the installer wants things made):
//   c.Bind<UiSpawnService>().As<IScreenSpawnService, IPopupSpawnService>();   // interfaces only
//   c.Bind<BasicEventTracker>().AsSelf().As<IAnalyticsTracker>();             // itself and an interface
//   c.Bind<AppDirectories>().As<IAppDirectories>().NonLazy();                 // made by Initialize()
//   c.Bind<Settings>().FromInstance(settings);                                // no As: bound as itself
//   c.Bind<KeyDeposit>().FromFactory([](Container& c) { return std::make_shared<KeyDeposit>(...); });
//   c.Bind<PiggyBankModel>().FromGetter<PiggyBankService>([](PiggyBankService& s) { return s.Model(); });
//   c.Bind<ServiceMenuController>().As<IServiceMenu>().WithArguments(hostApplication);
//   c.Bind<InitSettings>().Transient();                                       // a new one per resolution
//
// Construction without a source (and Instantiate) follows one convention, with no reflection: the
// constructor's leading parameters are the extra arguments, in order, and every remaining parameter is a
// std::shared_ptr<U> (or Container&) that the container resolves. Of several constructors, the one with
// the most container-resolved parameters wins. Example: `Foo(int level, std::shared_ptr<IWallet> w)` is
// made by `Instantiate<Foo>(3)`.
//
// Initialize() is called once, after every binding exists: eager (NonLazy) bindings are made in binding
// order, then every binding whose type implements IInitializable is made, then each gets Initialize()
// once, in binding order. A child is initialised on its own. Binding into a container after
// Initialize() is a programming error.
//
// A binding is made by the container that holds it: a project service never sees a scene's bindings,
// even when a scene asked for it first.
//
// Failures are programming errors and throw ContainerError: an unbound type, several bindings where one
// is asked for, a cycle. The message names the chain of types being resolved.
//
// Main thread only. A parent must outlive its children.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/di/ContainerError.h"
#include "engine/di/IInitializable.h"
#include "engine/di/SignalBus.h"
#include "engine/di/TypeName.h"

namespace engine {

class Container;
template <class T>
class BindingBuilder;

namespace detail {

// Stands in for one constructor parameter the container fills. Converts to any std::shared_ptr<U>
// by resolving U, or to the container itself.
struct AutoArg {
  Container* container;
  template <class U>
  operator std::shared_ptr<U>() const;  // NOLINT: implicit on purpose
  operator Container&() const { return *container; }  // NOLINT
};

template <std::size_t>
using AutoArgAt = AutoArg;

template <class T, class Seq, class... Extra>
struct ConstructibleWithAutoArgs;
template <class T, std::size_t... I, class... Extra>
struct ConstructibleWithAutoArgs<T, std::index_sequence<I...>, Extra...>
    : std::is_constructible<T, Extra..., AutoArgAt<I>...> {};

inline constexpr int kMaxAutoArgs = 16;

// The largest count of container-filled parameters that, after Extra, constructs T; -1 when none does.
template <class T, int N, class... Extra>
constexpr int AutoArity() {
  if constexpr (ConstructibleWithAutoArgs<T, std::make_index_sequence<N>, Extra...>::value) {
    return N;
  } else if constexpr (N == 0) {
    return -1;
  } else {
    return AutoArity<T, N - 1, Extra...>();
  }
}

}  // namespace detail

// True when Container::Instantiate<T>(Extra...) compiles.
template <class T, class... Extra>
inline constexpr bool kInstantiable = detail::AutoArity<T, detail::kMaxAutoArgs, Extra...>() >= 0;

// A registry of bindings; see the top of this file. Not copyable or movable: bindings and signal
// handlers point back at their container.
class Container {
 public:
  Container();
  ~Container();
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  // A container whose lookups fall back to this one. This container must outlive it.
  std::shared_ptr<Container> CreateChild();
  // nullptr for a project container.
  Container* Parent() const { return parent_; }

  // Starts a binding of T. Without As/AsSelf it is bound as itself; without a source it is constructed
  // by the convention above on first resolution.
  template <class T>
  BindingBuilder<T> Bind();

  // The instance behind I, from this container or an ancestor. Resolve<Container>() gives this container
  // (non-owning; it outlives everything it made). Throws ContainerError when I is unbound, bound more
  // than once in the container that has it, or in a cycle.
  template <class I>
  std::shared_ptr<I> Resolve();
  // Like Resolve, but nullptr when I is bound nowhere.
  template <class I>
  std::shared_ptr<I> TryResolve();
  // Every binding of I: the ancestors' first, then this container's, each in binding order.
  template <class I>
  std::vector<std::shared_ptr<I>> ResolveAll();
  // True when I is bound here or in an ancestor.
  template <class I>
  bool HasBinding() const;

  // Constructs a new T (never stored): the extra arguments first, the rest resolved from here.
  template <class T, class... Extra>
  std::shared_ptr<T> Instantiate(Extra&&... extra);

  // Makes the eager bindings, then the initialisable ones, then calls IInitializable::Initialize once per
  // object, all in binding order. Call once, after all bindings; a second call throws ContainerError.
  void Initialize();
  bool IsInitialized() const { return initialized_; }

  // What an installer made of this container, for checks of the composition root: its bindings in
  // binding order, the ones it made (in the order their making began, so a binding comes before the
  // dependencies it made on the way) and the ones it initialised, by the bound type's name.
  struct BindingInfo {
    std::string type;
    bool eager = false;
    bool initialisable = false;
    bool transient = false;
    bool instance = false;  // given ready-made (FromInstance)
  };
  std::vector<BindingInfo> Bindings() const;
  const std::vector<std::string>& Made() const { return made_; }
  const std::vector<std::string>& Initialised() const { return initialised_; }

  // Declares S on this container's SignalBus, binding one (as itself) first if there is none here.
  template <class S>
  void DeclareSignal();
  // Subscribes a handler (taking `const S&` or nothing) to the nearest SignalBus, here or up, that
  // declares S. The subscription ends when this container is destroyed.
  template <class S, class F>
  void BindSignal(F&& handler);
  // Subscribes `method(receiver, signal)` where the receiver R is resolved from this container each time
  // S fires (a member function pointer works: &IDebugSignalsReceiver::DebugLevelStart).
  template <class S, class R, class F>
  void BindSignalTo(F&& method);

 private:
  template <class T>
  friend class BindingBuilder;
  friend struct detail::AutoArg;

  using Caster = std::shared_ptr<void> (*)(const std::shared_ptr<void>&);
  using Maker = std::function<std::shared_ptr<void>(Container&)>;

  struct Binding {
    std::size_t order = 0;
    std::string typeName;
    Maker make;
    std::shared_ptr<void> instance;  // points at the bound T
    enum class State { Empty, Constructing, Ready } state = State::Empty;
    bool transient = false;
    bool eager = false;
    bool boundAsSelfImplicitly = true;
    IInitializable* (*asInitializable)(void*) = nullptr;
    bool givenInstance = false;
  };
  struct Contract {
    Binding* binding;
    Caster cast;
  };
  struct Found {
    Container* owner = nullptr;
    Contract contract{};
  };

  Binding& AddBinding(std::string typeName);
  void AddContract(Binding& binding, std::type_index contract, Caster cast);
  void RemoveContract(Binding& binding, std::type_index contract);
  // Finds the single binding of a contract, nearest container first; throws on duplicates.
  // owner is nullptr when nothing binds it.
  Found Find(std::type_index contract, const std::string& contractName);
  // The instance of a binding (made now if needed), as the contract's pointer.
  std::shared_ptr<void> Get(const Contract& contract, const std::string& contractName);
  // The instance of a binding as the bound type's pointer; made now if needed (always, if transient).
  std::shared_ptr<void> Make(Binding& binding, const std::string& label);
  // Copies: resolving may add bindings.
  std::vector<Contract> LocalContracts(std::type_index contract) const;
  Container* ParentChecked() const;
  SignalBus& SignalBusDeclaring(const std::string& signalName, const std::function<bool(SignalBus&)>& declares);

  [[noreturn]] static void ThrowUnbound(const std::string& contractName);
  // Tracks the chain of types being made, for cycle detection and messages.
  class ResolutionFrame {
   public:
    ResolutionFrame(const void* binding, std::string label);
    ~ResolutionFrame();
    ResolutionFrame(const ResolutionFrame&) = delete;
    ResolutionFrame& operator=(const ResolutionFrame&) = delete;
  };
  static std::string Chain(const std::string& last);

  template <class T, class I>
  static std::shared_ptr<void> CastTo(const std::shared_ptr<void>& p) {
    return std::static_pointer_cast<void>(std::shared_ptr<I>(std::static_pointer_cast<T>(p)));
  }

  // Instantiate without a frame of its own, for bindings (whose frame is already on the chain).
  template <class T, class... Extra>
  std::shared_ptr<T> ConstructByConvention(Extra&&... extra);
  template <class T, class... Extra, std::size_t... I>
  std::shared_ptr<T> Construct(std::index_sequence<I...>, Extra&&... extra) {
    return std::make_shared<T>(std::forward<Extra>(extra)..., detail::AutoArgAt<I>{this}...);
  }

  Container* parent_ = nullptr;
  std::weak_ptr<void> parentAlive_;
  std::shared_ptr<void> alive_ = std::make_shared<int>(0);
  bool initialized_ = false;
  std::vector<std::unique_ptr<Binding>> bindings_;
  std::vector<std::string> made_, initialised_;
  std::unordered_map<std::type_index, std::vector<Contract>> contracts_;
  ConnectionBag signalConnections_;
};

// The fluent half of Container::Bind<T>(). Each call returns the builder; it may be dropped at any time.
template <class T>
class BindingBuilder {
 public:
  BindingBuilder(Container& container, Container::Binding& binding) : container_(container), binding_(binding) {}

  // Binds as each interface (and no longer as T itself, unless AsSelf is called as well).
  template <class... I>
  BindingBuilder& As() {
    static_assert(sizeof...(I) > 0, "As<...>() needs at least one interface");
    static_assert((std::is_base_of_v<I, T> && ...), "T must derive from every interface it is bound as");
    DropImplicitSelf();
    (container_.AddContract(binding_, typeid(I), &Container::CastTo<T, I>), ...);
    return *this;
  }
  // Binds as T itself (together with any As<...>).
  BindingBuilder& AsSelf() {
    binding_.boundAsSelfImplicitly = false;
    container_.AddContract(binding_, typeid(T), &Container::CastTo<T, T>);
    return *this;
  }
  // The given object; it is Ready at once.
  BindingBuilder& FromInstance(std::shared_ptr<T> instance) {
    if (!instance) throw ContainerError("FromInstance(nullptr) for " + binding_.typeName);
    binding_.instance = std::move(instance);
    binding_.state = Container::Binding::State::Ready;
    binding_.make = nullptr;
    binding_.givenInstance = true;
    return *this;
  }
  // A function of the container that returns the instance (anything convertible to std::shared_ptr<T>).
  template <class F>
  BindingBuilder& FromFactory(F factory) {
    static_assert(std::is_convertible_v<std::invoke_result_t<F&, Container&>, std::shared_ptr<T>>,
                  "a factory takes Container& and returns std::shared_ptr<T>");
    binding_.instance.reset();
    binding_.state = Container::Binding::State::Empty;
    binding_.givenInstance = false;
    binding_.make = [f = std::move(factory)](Container& c) mutable -> std::shared_ptr<void> {
      std::shared_ptr<T> made = f(c);
      if (!made) throw ContainerError("the factory of " + TypeName<T>() + " returned nullptr");
      return made;
    };
    return *this;
  }
  // Resolves Source and takes the instance from it: the getter returns std::shared_ptr<T> or T& (a
  // reference keeps Source alive for as long as the result is held).
  template <class Source, class F>
  BindingBuilder& FromGetter(F getter) {
    return FromFactory([g = std::move(getter)](Container& c) mutable -> std::shared_ptr<T> {
      std::shared_ptr<Source> source = c.Resolve<Source>();
      if constexpr (std::is_lvalue_reference_v<std::invoke_result_t<F&, Source&>>) {
        return std::shared_ptr<T>(source, &g(*source));
      } else {
        return g(*source);
      }
    });
  }
  // Constructs by the container's convention with these leading constructor arguments (copied now).
  template <class... Extra>
  BindingBuilder& WithArguments(Extra... extra) {
    static_assert(kInstantiable<T, const Extra&...>,
                  "T has no constructor taking these arguments followed by container-resolved ones");
    return FromFactory(
        [... args = std::move(extra)](Container& c) { return c.template ConstructByConvention<T>(args...); });
  }
  // Made by Container::Initialize(), in binding order, even if nobody asks for it.
  BindingBuilder& NonLazy() {
    binding_.eager = true;
    return *this;
  }
  // Made anew at every resolution; never stored, never eager, never initialised by the container.
  BindingBuilder& Transient() {
    binding_.transient = true;
    return *this;
  }

 private:
  void DropImplicitSelf() {
    if (!binding_.boundAsSelfImplicitly) return;
    binding_.boundAsSelfImplicitly = false;
    container_.RemoveContract(binding_, typeid(T));
  }

  Container& container_;
  Container::Binding& binding_;
};

template <class U>
detail::AutoArg::operator std::shared_ptr<U>() const {
  return container->Resolve<std::remove_cv_t<U>>();
}

template <class T>
BindingBuilder<T> Container::Bind() {
  static_assert(!std::is_reference_v<T> && !std::is_const_v<T>, "bind the plain type");
  Binding& binding = AddBinding(TypeName<T>());
  if constexpr (kInstantiable<T>) {
    binding.make = [](Container& c) -> std::shared_ptr<void> { return c.ConstructByConvention<T>(); };
  } else {
    binding.make = [](Container&) -> std::shared_ptr<void> {
      throw ContainerError(TypeName<T>() +
                           " has no source: give FromInstance, FromFactory, FromGetter or WithArguments");
    };
  }
  if constexpr (std::is_base_of_v<IInitializable, T>) {
    binding.asInitializable = [](void* p) -> IInitializable* { return static_cast<T*>(p); };
  }
  AddContract(binding, typeid(T), &Container::CastTo<T, T>);
  return BindingBuilder<T>(*this, binding);
}

template <class I>
std::shared_ptr<I> Container::Resolve() {
  if constexpr (std::is_same_v<I, Container>) {
    return std::shared_ptr<Container>(std::shared_ptr<void>(), this);
  } else {
    const Found found = Find(typeid(I), TypeName<I>());
    if (!found.owner) ThrowUnbound(TypeName<I>());
    return std::static_pointer_cast<I>(found.owner->Get(found.contract, TypeName<I>()));
  }
}

template <class I>
std::shared_ptr<I> Container::TryResolve() {
  if constexpr (std::is_same_v<I, Container>) {
    return Resolve<Container>();
  } else {
    const Found found = Find(typeid(I), TypeName<I>());
    if (!found.owner) return nullptr;
    return std::static_pointer_cast<I>(found.owner->Get(found.contract, TypeName<I>()));
  }
}

template <class I>
std::vector<std::shared_ptr<I>> Container::ResolveAll() {
  std::vector<Container*> line;
  for (Container* c = this; c; c = c->ParentChecked()) line.push_back(c);
  std::vector<std::shared_ptr<I>> all;
  for (auto it = line.rbegin(); it != line.rend(); ++it) {
    for (const Contract& contract : (*it)->LocalContracts(typeid(I))) {
      all.push_back(std::static_pointer_cast<I>((*it)->Get(contract, TypeName<I>())));
    }
  }
  return all;
}

template <class I>
bool Container::HasBinding() const {
  for (const Container* c = this; c; c = c->ParentChecked()) {
    if (!c->LocalContracts(typeid(I)).empty()) return true;
  }
  return false;
}

template <class T, class... Extra>
std::shared_ptr<T> Container::Instantiate(Extra&&... extra) {
  constexpr int arity = detail::AutoArity<T, detail::kMaxAutoArgs, Extra&&...>();
  static_assert(arity >= 0,
                "T needs a constructor taking the extra arguments first, then std::shared_ptr<U> or "
                "Container& parameters");
  ResolutionFrame frame(nullptr, TypeName<T>());
  return Construct<T>(std::make_index_sequence<static_cast<std::size_t>(arity)>{}, std::forward<Extra>(extra)...);
}

template <class T, class... Extra>
std::shared_ptr<T> Container::ConstructByConvention(Extra&&... extra) {
  constexpr int arity = detail::AutoArity<T, detail::kMaxAutoArgs, Extra&&...>();
  static_assert(arity >= 0);
  return Construct<T>(std::make_index_sequence<static_cast<std::size_t>(arity)>{}, std::forward<Extra>(extra)...);
}

template <class S>
void Container::DeclareSignal() {
  if (LocalContracts(typeid(SignalBus)).empty()) Bind<SignalBus>();
  Resolve<SignalBus>()->DeclareSignal<S>();
}

template <class S, class F>
void Container::BindSignal(F&& handler) {
  SignalBus& bus = SignalBusDeclaring(TypeName<S>(), [](SignalBus& b) { return b.IsDeclared<S>(); });
  // The alive check covers a fire already in progress (its snapshot still holds this handler) when
  // this container goes away.
  signalConnections_ += bus.Subscribe<S>(
      [alive = std::weak_ptr<void>(alive_), h = std::forward<F>(handler)](const S& signal) mutable {
        if (alive.expired()) return;
        if constexpr (std::is_invocable_v<decltype(h)&, const S&>) {
          h(signal);
        } else {
          h();
        }
      });
}

template <class S, class R, class F>
void Container::BindSignalTo(F&& method) {
  // The receiver is looked up per fire, so a lazy receiver is made only when a signal arrives.
  BindSignal<S>([this, m = std::forward<F>(method)](const S& signal) mutable { std::invoke(m, *Resolve<R>(), signal); });
}

}  // namespace engine
