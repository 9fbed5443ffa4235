/*
 * Reads an enumeration's JSON definition, checks it, and writes it back as JSON or as a C++
 * header. Names are checked on reading because the writer pastes them into source text unchanged.
 * The writer emits the enumeration first and then an EnumMembers specialization whose arrays
 * follow the same member order. It does not look at Manual, so new members need FinalizeValues
 * between reading and writing, or their Value is written as it stands.
 */
#include "utilities/codegen/EnumHeader.h"

#include <cctype>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "utilities/codegen/CodeWriter.h"

namespace BW::Utilities {
namespace {

bool IsIdentifier(std::string_view name) {
  // The cast to unsigned char is required: the cctype functions are undefined for negative char
  // values, which non-ASCII bytes can be.
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

// Accepts identifiers joined by "::". "BW::Audio" is checked as "BW" and then, from index 4, as
// "Audio"; "BW::" fails because the part after the separator is empty.
bool IsQualifiedName(std::string_view name) {
  // Empty stands for no namespace. Callers that need a name must test for empty themselves, as the
  // underlying type check does.
  if (name.empty()) return true;
  std::size_t from = 0;
  while (true) {
    const std::size_t sep = name.find("::", from);
    if (!IsIdentifier(name.substr(from, sep == std::string_view::npos ? std::string_view::npos : sep - from))) {
      return false;
    }
    if (sep == std::string_view::npos) return true;
    from = sep + 2;
  }
}

}  // namespace

std::optional<EnumSource> ReadEnumSource(const nlohmann::json& json, const std::string& source,
                                         std::vector<std::string>& errors) {
  // Problems are gathered in the reader instead of ending at the first one, so a single run
  // reports them together.
  engine::JsonReader reader(json, source);
  EnumSource result;
  result.name = reader.String("name");
  result.nameSpace = reader.StringOr("namespace", "");
  // The value already in result is the fallback, so the default type stays defined in EnumSource
  // alone.
  result.underlying = reader.StringOr("underlying", result.underlying);
  result.comment = reader.StringOr("comment", "");
  // Skipped when the field is absent, so a missing name is not also reported as a malformed one.
  if (reader.Has("name") && !IsIdentifier(result.name)) reader.Fail("name", "is not a C++ name");
  if (!IsQualifiedName(result.nameSpace)) reader.Fail("namespace", "is not a C++ namespace name");
  if (!IsQualifiedName(result.underlying) || result.underlying.empty()) {
    reader.Fail("underlying", "is not an integer type name");
  }
  std::set<std::string> names;
  std::size_t index = 0;
  for (engine::JsonReader& member : reader.Objects("members")) {
    EnumMemberDefinition definition;
    definition.Name = member.String("Name");
    definition.Manual = member.BoolOr("Manual", false);
    definition.Value = member.IntOr("Value", 0);
    definition.IsObsolete = member.BoolOr("IsObsolete", false);
    const std::string field = fmt::format("members[{}]", index++);
    // Only well-formed names enter the set, so a malformed name that occurs twice is not reported
    // as a duplicate too.
    if (!IsIdentifier(definition.Name)) {
      reader.Fail(field + ".Name", "is not a C++ name");
    } else if (!names.insert(definition.Name).second) {
      reader.Fail(field + ".Name", fmt::format("'{}' is used twice", definition.Name));
    }
    result.members.push_back(std::move(definition));
  }
  // Replaces whatever the caller's list held, on success as well.
  errors = reader.Errors();
  if (!reader.Ok()) return std::nullopt;
  return result;
}

nlohmann::json ToJson(const EnumSource& source) {
  nlohmann::json json = nlohmann::json::object();
  json["name"] = source.name;
  json["namespace"] = source.nameSpace;
  json["underlying"] = source.underlying;
  // Left out when empty, unlike the namespace, which is written even if it is "".
  if (!source.comment.empty()) json["comment"] = source.comment;
  // Each member is converted by the to_json declared beside EnumMemberDefinition.
  json["members"] = source.members;
  return json;
}

std::string WriteEnumHeader(const EnumSource& source, std::string_view definitionFileName) {
  // The specialization is written inside BW::Utilities, so it has to name the enumeration with its
  // full namespace, such as BW::Audio::SoundId.
  const std::string qualified = source.nameSpace.empty() ? source.name : source.nameSpace + "::" + source.name;
  const std::size_t count = source.members.size();
  CodeWriter writer;
  writer.AppendLine("#pragma once");
  writer.AppendLine(fmt::format("// Written by enumgen from {}; change the definition and run enumgen again.", definitionFileName));
  writer.AppendLine();
  writer.AppendLine("#include <array>");
  writer.AppendLine("#include <cstdint>");
  writer.AppendLine("#include <string_view>");
  writer.AppendLine();
  writer.AppendLine("#include \"utilities/EnumUtils.h\"");
  writer.AppendLine();
  // In fmt strings a doubled brace produces a single literal one.
  if (!source.nameSpace.empty()) writer.AppendLine(fmt::format("namespace {} {{", source.nameSpace));
  writer.AppendLine();
  if (!source.comment.empty()) writer.AppendLine("// " + source.comment);
  writer.AppendLine(fmt::format("enum class {} : {}", source.name, source.underlying));
  writer.BeginBlock();
  for (const EnumMemberDefinition& member : source.members) {
    writer.AppendLine(fmt::format("{}{} = {},", member.Name, member.IsObsolete ? " [[deprecated]]" : "", member.Value));
  }
  // EndBlock would write a bare "}", but an enumeration needs "};", so the level is lowered by
  // hand. The struct below ends the same way.
  writer.DecreaseIndent();
  writer.AppendLine("};");
  writer.AppendLine();
  if (!source.nameSpace.empty()) writer.AppendLine(fmt::format("}}  // namespace {}", source.nameSpace));
  writer.AppendLine();
  writer.AppendLine("namespace BW::Utilities {");
  writer.AppendLine();
  writer.AppendLine("template <>");
  writer.AppendLine(fmt::format("struct EnumMembers<{}>", qualified));
  writer.BeginBlock();
  {
    // Values by number, so a deprecated member is listed without a warning at every include.
    writer.AppendLine(fmt::format("static constexpr std::array<{}, {}> Values = {{", qualified, count));
    // The surrounding braces end this scope before the closing "};" is written, which puts that
    // line back at the level of the array's first line.
    auto values = writer.BeginIndentScope();
    for (const EnumMemberDefinition& member : source.members) {
      writer.AppendLine(fmt::format("static_cast<{}>({}),", qualified, member.Value));
    }
  }
  writer.AppendLine("};");
  {
    writer.AppendLine(fmt::format("static constexpr std::array<std::string_view, {}> Names = {{", count));
    auto names = writer.BeginIndentScope();
    // Same order as Values, so one index describes the same member in all three arrays;
    // EnumDefinitionOf relies on that.
    for (const EnumMemberDefinition& member : source.members) writer.AppendLine(fmt::format("\"{}\",", member.Name));
  }
  writer.AppendLine("};");
  {
    // EnumDefinitionOf detects this array at compile time and takes members as not obsolete where
    // a specialization lacks it.
    writer.AppendLine(fmt::format("static constexpr std::array<bool, {}> Obsolete = {{", count));
    auto obsolete = writer.BeginIndentScope();
    for (const EnumMemberDefinition& member : source.members) {
      writer.AppendLine(member.IsObsolete ? "true," : "false,");
    }
  }
  writer.AppendLine("};");
  writer.DecreaseIndent();
  writer.AppendLine("};");
  writer.AppendLine();
  writer.AppendLine("}  // namespace BW::Utilities");
  return writer.ToString();
}

}  // namespace BW::Utilities
