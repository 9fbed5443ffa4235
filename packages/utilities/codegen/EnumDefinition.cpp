/*
 * Converts enumeration members to and from JSON and assigns numbers to new ones. Reading leaves
 * Manual false where it is absent, which marks the member for FinalizeValues to number.
 */
#include "utilities/codegen/EnumDefinition.h"

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"

namespace BW::Utilities {

void to_json(nlohmann::json& json, const EnumMemberDefinition& member) {
  json = {{"Name", member.Name}, {"Manual", member.Manual}, {"Value", member.Value}, {"IsObsolete", member.IsObsolete}};
}

void from_json(const nlohmann::json& json, EnumMemberDefinition& member) {
  // Definition files come from outside: every field through the checked reading.
  engine::ReadMember(json, "Name", member.Name);
  // Reset first, so an object that is reused keeps nothing from its earlier contents when a field
  // is absent.
  member.Manual = false;
  member.Value = 0;
  member.IsObsolete = false;
  if (json.contains("Manual")) engine::ReadMember(json, "Manual", member.Manual);
  if (json.contains("Value")) engine::ReadMember(json, "Value", member.Value);
  if (json.contains("IsObsolete")) engine::ReadMember(json, "IsObsolete", member.IsObsolete);
}

void FinalizeValues(std::vector<EnumMemberDefinition>& members) {
  // With no manual member at all, a fresh enumeration starts at 0.
  int base = -1;
  bool anyManual = false;
  for (const EnumMemberDefinition& member : members) {
    // The first manual member is taken whatever its value, so a list whose only manual value is -5
    // continues at -4 instead of 0.
    if (member.Manual && (!anyManual || member.Value > base)) {
      base = member.Value;
      anyManual = true;
    }
  }
  for (EnumMemberDefinition& member : members) {
    if (!member.Manual) {
      // Marking the member manual fixes its number: a later call leaves it alone and numbers only
      // members added since.
      member.Manual = true;
      member.Value = ++base;
    }
  }
  // Stable, so members that share a value keep their list order.
  std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.Value < b.Value; });
}

}  // namespace BW::Utilities
