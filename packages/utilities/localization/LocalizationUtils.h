#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/localization/LocalizationSettings.h"
#include "engine/localization/LocalizeStringEvent.h"
#include "engine/localization/LocalizedString.h"
#include "engine/scene/Node.h"

namespace BW::Utilities {

// Binding of text components to localized-string references, and direct lookups, over the shared
// localisation settings. A text component is any component with SetText(const std::string&).
class LocalizationUtils {
 public:
  using Arguments = std::vector<engine::FormatArgument>;

  // Makes the text follow the reference and returns its listener; a second call on the same text
  // only replaces the reference.
  template <class TText>
  static engine::LocalizeStringEvent& Localize(TText& text, std::shared_ptr<engine::LocalizedString> reference) {
    engine::LocalizeStringEvent& listener = CreateAndSetupStringListener(text);
    listener.SetStringReference(std::move(reference));
    return listener;
  }
  // Sets the reference's arguments first (they stay on it for everyone bound to it).
  template <class TText>
  static engine::LocalizeStringEvent& Localize(TText& text, std::shared_ptr<engine::LocalizedString> reference,
                                               Arguments arguments) {
    if (reference) reference->SetArguments(std::move(arguments));
    return Localize(text, std::move(reference));
  }

  // New arguments for the listener's reference; every text bound to it shows the new text.
  static void SetArguments(engine::LocalizeStringEvent& listener, Arguments arguments);

  // The entry of the default table in the selected locale, formatted.
  static std::string GetLocalized(std::string_view key, const Arguments& arguments = {});
  static std::string GetDefaultLanguageCode();
  static std::string GetCurrentLanguageCode();

  // The listener on the text's node; made and wired to the text's SetText on first request only.
  template <class TText>
  static engine::LocalizeStringEvent& CreateAndSetupStringListener(TText& text) {
    engine::Node& node = text.GetNode();
    if (auto* existing = node.template GetComponent<engine::LocalizeStringEvent>()) return *existing;
    auto& listener = node.template AddComponent<engine::LocalizeStringEvent>();
    // The slot lives in the listener's own signal; the text is held by Ref in case it goes first.
    static_cast<void>(listener.OnUpdateString.Connect([target = text.template GetRef<TText>()](const std::string& value) {
      if (TText* t = target.Get()) t->SetText(value);
    }));
    return listener;
  }
};

}  // namespace BW::Utilities
