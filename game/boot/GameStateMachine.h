#pragma once
// The app's three states in their fixed order: boot, loading of the game scene, the game running.
// One instance of each state lives as long as the machine. Entering exits the active state, makes
// the new one active and then enters it, so a state may enter the next from its own flow.
// Entering or getting a state that was never added, and adding one twice, are programming errors
// (std::logic_error).

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "boot/GameStates.h"
#include "boot/GameStatesFactory.h"
#include "engine/di/IInitializable.h"
#include "engine/di/TypeName.h"

namespace BW::Infrastructure::StateMachine {

class GameStateMachine final : public engine::IInitializable {
 public:
  explicit GameStateMachine(std::shared_ptr<GameStatesFactory> factory) : factory_(std::move(factory)) {}

  // Adds BootState, LoadLevelState and GameLoopState, in that order.
  void Initialize() override;

  template <class TState, class... Args>
  void AddState(Args&&... args) {
    Add<TState>(factory_->CreateState<TState>(std::forward<Args>(args)...));
  }
  template <class TState>
  void AddStateWith(engine::Container& instantiator) {
    Add<TState>(factory_->CreateStateWith<TState>(instantiator));
  }
  template <class TState>
  void RemoveState() {
    states_.erase(std::type_index(typeid(TState)));
  }
  template <class TState>
  TState& GetState() const {
    const auto it = states_.find(std::type_index(typeid(TState)));
    if (it == states_.end()) throw std::logic_error("No state " + engine::TypeName<TState>() + " was added");
    return static_cast<TState&>(*it->second);
  }
  template <class TState>
  bool HasState() const {
    return states_.contains(std::type_index(typeid(TState)));
  }

  template <class TState>
  void Enter() {
    static_assert(std::is_base_of_v<GameStates::IState, TState>, "enter a payloaded state with its payload");
    TState& state = ChangeState<TState>();
    static_cast<GameStates::IState&>(state).Enter();
  }
  template <class TState, class TPayload>
  void Enter(TPayload payload) {
    using Payloaded = GameStates::IPayloadedState<typename TState::Payload>;
    TState& state = ChangeState<TState>();
    static_cast<Payloaded&>(state).Enter(std::move(payload));
  }

  // The state entered last, or nullptr before the first Enter.
  GameStates::IExitableState* ActiveState() const { return active_; }

 private:
  template <class TState>
  void Add(std::shared_ptr<TState> state) {
    const auto [it, added] = states_.emplace(std::type_index(typeid(TState)), std::move(state));
    if (!added) throw std::logic_error("State " + engine::TypeName<TState>() + " was added twice");
  }
  template <class TState>
  TState& ChangeState() {
    if (active_) active_->Exit();
    TState& state = GetState<TState>();
    active_ = &state;
    return state;
  }

  std::shared_ptr<GameStatesFactory> factory_;
  std::unordered_map<std::type_index, std::shared_ptr<GameStates::IExitableState>> states_;
  GameStates::IExitableState* active_ = nullptr;
};

}  // namespace BW::Infrastructure::StateMachine
