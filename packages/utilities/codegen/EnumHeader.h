#pragma once
// The C++ header of an enumeration definition, as the enumgen tool writes and checks it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "utilities/codegen/EnumDefinition.h"

namespace BW::Utilities {

// A definition file: {"name": "SoundId", "namespace": "BW::Audio", "underlying": "std::int32_t",
// "comment": "...", "members": [{"Name": "Tap", "Manual": true, "Value": 0}, ...]}.
struct EnumSource {
  std::string name;
  std::string nameSpace;
  std::string underlying = "std::int32_t";
  std::string comment;
  std::vector<EnumMemberDefinition> members;
};

// Reads a definition; nullopt with every problem in errors ("<source>: field '...' ...") when it is
// not usable: a bad field, an invalid C++ name or a name used twice.
std::optional<EnumSource> ReadEnumSource(const nlohmann::json& json, const std::string& source,
                                         std::vector<std::string>& errors);
nlohmann::json ToJson(const EnumSource& source);

// The header text: the enumeration (obsolete members [[deprecated]]) and its EnumMembers table.
std::string WriteEnumHeader(const EnumSource& source, std::string_view definitionFileName);

}  // namespace BW::Utilities
