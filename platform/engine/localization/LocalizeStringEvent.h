#pragma once

#include <memory>
#include <string>

#include "engine/core/Signal.h"
#include "engine/localization/LocalizedString.h"
#include "engine/scene/Component.h"

namespace engine {

// Sits next to a text component and hands it the text of one localized-string reference: once
// when bound or enabled, and again whenever the reference changes (locale or arguments). While
// disabled it does not listen; enabling it again pushes the current text.
class LocalizeStringEvent final : public Component {
 public:
  const std::shared_ptr<LocalizedString>& StringReference() const { return reference_; }
  // Follows the reference from now on (replacing any earlier one) and pushes its text.
  void SetStringReference(std::shared_ptr<LocalizedString> reference);
  // Pushes the reference's current text to OnUpdateString.
  void RefreshString();

  // Receives every new text; the text component's set-text is subscribed here.
  Signal<const std::string&> OnUpdateString;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Listen();

  std::shared_ptr<LocalizedString> reference_;
  ScopedConnection connection_;
};

}  // namespace engine
