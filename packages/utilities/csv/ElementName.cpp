#include "utilities/csv/ElementName.h"

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"

namespace BW::Utilities {

std::string ElementTitle(const nlohmann::json& element, std::size_t index, const ElementNameAttribute& name) {
  const std::string prefix = "Element " + std::to_string(index);
  const nlohmann::json* node = &element;
  std::size_t from = 0;
  while (node != nullptr) {
    const std::size_t dot = name.FieldPath.find('.', from);
    const std::string part = name.FieldPath.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
    if (!node->is_object() || !node->contains(part)) {
      node = nullptr;
      break;
    }
    node = &(*node)[part];
    if (dot == std::string::npos) break;
    from = dot + 1;
  }
  if (node == nullptr || node->is_null()) return prefix;
  // Texts as they are; other values as JSON, where a text that is not UTF-8 would make the
  // writer throw, so it is marked instead.
  const std::string value = node->is_string() ? node->get<std::string>() : engine::ToCompactJson(*node);
  return name.DefaultPrefix ? prefix + ": " + value : value;
}

}  // namespace BW::Utilities
