#include "core/localization/LocalizedStrings.h"

namespace BW::Core {

const std::array<LocalizedStrings::Reference, LocalizationEntryCount>& LocalizedStrings::All() {
  static const auto references = [] {
    std::array<Reference, LocalizationEntryCount> made;
    for (std::size_t i = 0; i < LocalizationEntryCount; ++i) {
      const LocalizationEntry& entry = LocalizationCatalogue[i];
      made[i] = std::make_shared<engine::LocalizedString>(std::string(entry.table), std::string(entry.key));
    }
    return made;
  }();
  return references;
}

}  // namespace BW::Core
