/*
 * Stores bindings in the order they are added and turns them into instances on demand. A lookup
 * walks from a container up through its parents to a contract, then the container that owns the
 * binding makes the instance, or returns the stored one, and casts it to the requested type. One
 * stack of frames, shared by all containers, records what is being made, for cycle detection and
 * error messages. Bindings must all be added before Initialize, which closes the container to new
 * ones.
 */
#include "engine/di/Container.h"

#include <algorithm>

namespace engine {

namespace {

struct Frame {
  const void* binding;
  std::string label;
};

// The types being made right now, outermost first. Main thread only, like the containers.
std::vector<Frame>& Frames() {
  // One stack for all containers, so a chain that starts in a child and continues in its parent
  // stays whole.
  static std::vector<Frame> frames;
  return frames;
}

// A Wallet resolved as IWallet reads "IWallet (Wallet)"; one resolved as itself reads just
// "Wallet".
std::string Label(const std::string& contractName, const std::string& typeName) {
  return contractName == typeName ? typeName : contractName + " (" + typeName + ")";
}

}  // namespace

Container::ResolutionFrame::ResolutionFrame(const void* binding, std::string label) {
  Frames().push_back({binding, std::move(label)});
}

// Runs during unwinding too, so a constructor or factory that throws leaves no stale frame behind.
Container::ResolutionFrame::~ResolutionFrame() { Frames().pop_back(); }

std::string Container::Chain(const std::string& last) {
  std::string chain;
  for (const Frame& frame : Frames()) chain += frame.label + " -> ";
  return chain + last;
}

Container::Container() = default;

Container::~Container() {
  // Handlers go first, so a signal fired while the instances below are being destroyed does not
  // reach them.
  signalConnections_.Clear();
  // Later services may depend on earlier ones, so they go first.
  for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it) (*it)->instance.reset();
}

std::shared_ptr<Container> Container::CreateChild() {
  auto child = std::make_shared<Container>();
  child->parent_ = this;
  child->parentAlive_ = alive_;
  return child;
}

Container* Container::ParentChecked() const {
  // parent_ is a raw pointer and would dangle once the parent is gone; the weak pointer to the
  // parent's alive_ reveals that without touching the parent. A root has no parent and returns
  // nullptr, which ends the upward loops.
  if (parent_ && parentAlive_.expired()) throw ContainerError("a child container outlived its parent");
  return parent_;
}

Container::Binding& Container::AddBinding(std::string typeName) {
  if (initialized_) throw ContainerError("Bind<" + typeName + ">() after Initialize()");
  auto binding = std::make_unique<Binding>();
  binding->order = bindings_.size();
  binding->typeName = std::move(typeName);
  // Each binding is held by unique_ptr, so its address stays fixed as the vector grows; builders,
  // contracts and frames all keep pointers or references to it.
  bindings_.push_back(std::move(binding));
  return *bindings_.back();
}

void Container::AddContract(Binding& binding, std::type_index contract, Caster cast) {
  auto& list = contracts_[contract];
  const bool present = std::any_of(list.begin(), list.end(), [&](const Contract& c) { return c.binding == &binding; });
  // Naming the same interface twice on one binding must not make it look like two bindings, which
  // Find would reject.
  if (present) return;
  // Kept in binding order even when a builder is used after a later Bind.
  auto at = std::find_if(list.begin(), list.end(), [&](const Contract& c) { return c.binding->order > binding.order; });
  // With orders 0 and 2 in the list, order 1 goes between them; with no larger order it goes last.
  list.insert(at, Contract{&binding, cast});
}

void Container::RemoveContract(Binding& binding, std::type_index contract) {
  auto it = contracts_.find(contract);
  if (it == contracts_.end()) return;
  std::erase_if(it->second, [&](const Contract& c) { return c.binding == &binding; });
  if (it->second.empty()) contracts_.erase(it);
}

std::vector<Container::Contract> Container::LocalContracts(std::type_index contract) const {
  auto it = contracts_.find(contract);
  if (it == contracts_.end()) return {};
  return it->second;
}

// The nearest container that binds the contract wins, and only its own bindings are counted: one
// in a scene hides three in the project without an error.
Container::Found Container::Find(std::type_index contract, const std::string& contractName) {
  for (Container* c = this; c; c = c->ParentChecked()) {
    auto it = c->contracts_.find(contract);
    if (it == c->contracts_.end() || it->second.empty()) continue;
    if (it->second.size() > 1) {
      throw ContainerError(contractName + " has " + std::to_string(it->second.size()) +
                           " bindings in one container; use ResolveAll (resolving " + Chain(contractName) + ")");
    }
    // The owner is returned as well, so that the instance is made there and its dependencies are
    // looked up from there.
    return Found{c, it->second.front()};
  }
  return Found{};
}

void Container::ThrowUnbound(const std::string& contractName) {
  std::string message = "no binding for " + contractName;
  if (!Frames().empty()) message += " (resolving " + Chain(contractName) + ")";
  throw ContainerError(message);
}

std::shared_ptr<void> Container::Get(const Contract& contract, const std::string& contractName) {
  // Make returns a pointer to the bound type. The cast is needed because an interface base can sit
  // at a different address within the object.
  return contract.cast(Make(*contract.binding, Label(contractName, contract.binding->typeName)));
}

std::shared_ptr<void> Container::Make(Binding& binding, const std::string& label) {
  if (binding.state == Binding::State::Ready) return binding.instance;
  // Transient bindings never enter Constructing, so their cycles are found by looking for the
  // binding on the stack. Frames pushed by Instantiate carry a null binding and match none.
  const bool cycle = binding.state == Binding::State::Constructing ||
                     std::any_of(Frames().begin(), Frames().end(), [&](const Frame& f) { return f.binding == &binding; });
  if (cycle) throw ContainerError("dependency cycle: " + Chain(label));

  ResolutionFrame frame(&binding, label);
  if (binding.transient) return binding.make(*this);

  binding.state = Binding::State::Constructing;
  made_.push_back(binding.typeName);
  try {
    binding.instance = binding.make(*this);
  } catch (...) {
    // Back to Empty, so a later resolution tries again instead of reporting a cycle.
    binding.state = Binding::State::Empty;
    throw;
  }
  binding.state = Binding::State::Ready;
  return binding.instance;
}

std::vector<Container::BindingInfo> Container::Bindings() const {
  std::vector<BindingInfo> list;
  for (const auto& binding : bindings_)
    list.push_back({binding->typeName, binding->eager, binding->asInitializable != nullptr, binding->transient,
                    binding->givenInstance});
  return list;
}

void Container::Initialize() {
  if (initialized_) throw ContainerError("Container::Initialize() called twice");
  // Set before anything is made: a factory that tries to bind here gets an error, and bindings_
  // cannot grow under the loops below.
  initialized_ = true;
  for (auto& binding : bindings_) {
    // A binding already made as a dependency of an earlier one is Ready, so Make just returns it.
    if (binding->eager && !binding->transient) Make(*binding, binding->typeName);
  }
  // Every initialisable service exists before the first Initialize() runs, so none of them sees a
  // half-built neighbour come to life under it. One object bound twice is still initialised once.
  std::vector<IInitializable*> targets;
  std::vector<std::string> targetNames;
  for (auto& binding : bindings_) {
    if (!binding->asInitializable || binding->transient) continue;
    IInitializable* target = binding->asInitializable(Make(*binding, binding->typeName).get());
    if (std::find(targets.begin(), targets.end(), target) != targets.end()) continue;
    targets.push_back(target);
    targetNames.push_back(binding->typeName);
  }
  for (std::size_t i = 0; i < targets.size(); ++i) {
    initialised_.push_back(targetNames[i]);
    targets[i]->Initialize();
  }
}

SignalBus& Container::SignalBusDeclaring(const std::string& signalName,
                                         const std::function<bool(SignalBus&)>& declares) {
  for (Container* c = this; c; c = c->ParentChecked()) {
    // Without this check Resolve would climb to an ancestor's bus, or throw about an unbound
    // SignalBus before the signal could be named. A bus that does not declare the signal is passed
    // over, and the search goes on upward.
    if (c->LocalContracts(typeid(SignalBus)).empty()) continue;
    auto bus = c->Resolve<SignalBus>();
    if (declares(*bus)) return *bus;
  }
  throw ContainerError("signal " + signalName + " is not declared on any SignalBus this container can reach");
}

}  // namespace engine
