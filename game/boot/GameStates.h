#pragma once
// The application's states. A state implements IState or IPayloadedState of one payload type; the
// machine keeps each as an IExitableState.

namespace BW::Infrastructure::StateMachine::GameStates {

class IExitableState {
 public:
  virtual ~IExitableState() = default;
  virtual void Exit() = 0;
};

class IState : public IExitableState {
 public:
  // Returns at once; a state's work runs in a task of its own.
  virtual void Enter() = 0;
};

template <class TPayload>
class IPayloadedState : public IExitableState {
 public:
  using Payload = TPayload;
  virtual void Enter(TPayload payload) = 0;
};

}  // namespace BW::Infrastructure::StateMachine::GameStates
