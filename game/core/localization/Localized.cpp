#include "core/localization/Localized.h"

#include "core/localization/LocalizationKeys.h"
#include "engine/localization/LocalizedString.h"

namespace BW::Core {

std::string Localized::Get(std::size_t catalogueIndex, const Arguments& arguments) {
  const LocalizationEntry& entry = LocalizationCatalogue.at(catalogueIndex);
  engine::LocalizedString reference{std::string(entry.table), std::string(entry.key)};
  reference.SetArguments(arguments);
  return reference.GetLocalizedString();
}

}  // namespace BW::Core
