#pragma once
// Base of the views that show one model object and hook into it only while they are both bound
// and enabled. A list binds a row with Init(model); the base calls OnInit and OnDeInit so that the
// row's subscriptions follow its enabling and disabling and the exchange of one model for another,
// and a row never holds two models' subscriptions at once.
//
// A pointer-like model counts as bound when it is not null; any other model always counts as bound.

#include <type_traits>
#include <utility>

#include "engine/scene/Component.h"

namespace BW::Ui {

template <class T>
class ModelBehaviour : public engine::Component {
 public:
  const T& Model() const { return model_; }

  // Binds `model`, first undoing what OnInit did for the old one; subscribes at once when enabled.
  void Init(T model) {
    if (IsBound() && init_) {
      OnDeInit();
      init_ = false;
    }
    model_ = std::move(model);
    if (IsActiveAndEnabled()) {
      OnInit();
      init_ = true;
    }
  }

 protected:
  // Subscribe to and show the bound model.
  virtual void OnInit() = 0;
  // Undo what OnInit did.
  virtual void OnDeInit() = 0;

  void OnEnable() override {
    if (IsBound() && !init_) {
      OnInit();
      init_ = true;
    }
  }
  void OnDisable() override { DeInit(); }

 private:
  bool IsBound() const {
    if constexpr (requires(const T& m) { m == nullptr; })
      return !(model_ == nullptr);
    else
      return true;
  }
  void DeInit() {
    if (IsBound() && init_) {
      OnDeInit();
      init_ = false;
    }
  }

  T model_{};
  bool init_ = false;
};

}  // namespace BW::Ui
