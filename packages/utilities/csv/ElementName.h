#pragma once
// Titles for the elements of a settings list: which field of each element names it in tool output
// ("Element 3: coins_pack"), so that a message about a row says which row.

#include <cstddef>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace BW::Utilities {

struct ElementNameAttribute {
  // Dot-separated path of the naming field inside each element.
  std::string FieldPath;
  // Whether the title keeps the "Element <index>" prefix before the value.
  bool DefaultPrefix = false;
};

// The lists of the economy settings.
inline const ElementNameAttribute OfferName{"Payout.WalletKey", true};
inline const ElementNameAttribute SkinName{"WalletKey", false};
inline const ElementNameAttribute AwardName{"ElementName", true};

// The element's title: its naming value (texts as they are, other values as JSON), with the
// prefix when asked; "Element <index>" alone when the element has no such field.
std::string ElementTitle(const nlohmann::json& element, std::size_t index, const ElementNameAttribute& name);

}  // namespace BW::Utilities
