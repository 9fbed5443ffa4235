#pragma once
// An editable copy of an enumeration's members, kept as data next to the settings that use the
// enumeration, so a tool can add identifiers and write the enumeration's header again (enumgen).

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "utilities/EnumUtils.h"

namespace BW::Utilities {

struct EnumMemberDefinition {
  std::string Name;
  // The member has its value; a new one gets the next free value on FinalizeValues.
  bool Manual = false;
  int Value = 0;
  bool IsObsolete = false;

  friend bool operator==(const EnumMemberDefinition&, const EnumMemberDefinition&) = default;
};

// JSON form: {"Name": "...", "Manual": true, "Value": 3, "IsObsolete": false}; Manual, Value and
// IsObsolete may be left out (false, 0, false).
void to_json(nlohmann::json& json, const EnumMemberDefinition& member);
void from_json(const nlohmann::json& json, EnumMemberDefinition& member);

// Gives every new (not manual) member the next value after the largest manual one, in list order
// (from 0 when no member is manual), then sorts by value.
void FinalizeValues(std::vector<EnumMemberDefinition>& members);

class EnumDefinition {
 public:
  std::vector<EnumMemberDefinition> Members;

  virtual ~EnumDefinition() = default;
  virtual void Load() = 0;
  virtual bool IsValid() = 0;

  void FinalizeValues() { Utilities::FinalizeValues(Members); }
};

// The definition of one listed enumeration (see EnumMembers); members marked obsolete come from an
// optional `Obsolete` array of the EnumMembers specialisation.
template <ListedEnum T>
class EnumDefinitionOf final : public EnumDefinition {
 public:
  // One manual member per name of T, ordered by value (equal values keep T's order).
  void Load() override {
    Members.clear();
    const auto& values = EnumMembers<T>::Values;
    for (std::size_t i = 0; i < values.size(); ++i) {
      Members.push_back({std::string(EnumMembers<T>::Names[i]), true, static_cast<int>(values[i]), IsObsoleteMember(i)});
    }
    std::stable_sort(Members.begin(), Members.end(), [](const auto& a, const auto& b) { return a.Value < b.Value; });
  }

  // True when every name of T has its first member manual with T's value; extra members are fine.
  bool IsValid() override {
    const auto& values = EnumMembers<T>::Values;
    for (std::size_t i = 0; i < values.size(); ++i) {
      const auto member = std::find_if(Members.begin(), Members.end(),
                                       [&](const EnumMemberDefinition& m) { return m.Name == EnumMembers<T>::Names[i]; });
      if (member == Members.end() || !member->Manual || member->Value != static_cast<int>(values[i])) return false;
    }
    return true;
  }

 private:
  static bool IsObsoleteMember(std::size_t index) {
    if constexpr (requires { EnumMembers<T>::Obsolete; }) {
      return EnumMembers<T>::Obsolete[index];
    } else {
      return false;
    }
  }
};

}  // namespace BW::Utilities
