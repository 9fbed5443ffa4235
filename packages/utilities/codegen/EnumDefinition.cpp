#include "utilities/codegen/EnumDefinition.h"

#include <nlohmann/json.hpp>

namespace BW::Utilities {

void to_json(nlohmann::json& json, const EnumMemberDefinition& member) {
  json = {{"Name", member.Name}, {"Manual", member.Manual}, {"Value", member.Value}, {"IsObsolete", member.IsObsolete}};
}

void from_json(const nlohmann::json& json, EnumMemberDefinition& member) {
  json.at("Name").get_to(member.Name);
  member.Manual = json.value("Manual", false);
  member.Value = json.value("Value", 0);
  member.IsObsolete = json.value("IsObsolete", false);
}

void FinalizeValues(std::vector<EnumMemberDefinition>& members) {
  // With no manual member at all, a fresh enumeration starts at 0.
  int base = -1;
  bool anyManual = false;
  for (const EnumMemberDefinition& member : members) {
    if (member.Manual && (!anyManual || member.Value > base)) {
      base = member.Value;
      anyManual = true;
    }
  }
  for (EnumMemberDefinition& member : members) {
    if (!member.Manual) {
      member.Manual = true;
      member.Value = ++base;
    }
  }
  std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.Value < b.Value; });
}

}  // namespace BW::Utilities
