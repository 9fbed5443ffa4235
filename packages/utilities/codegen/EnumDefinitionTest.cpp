/*
 * Tests the path from an editable member list to a generated header: CodeWriter's layout, the
 * numbering and checked reading of members, validation against a compiled enumeration, and the
 * JSON source with its header output. Expected text is compared with exact spaces and line breaks,
 * so a layout change in CodeWriter or WriteEnumHeader shows up here.
 */
#include "utilities/codegen/EnumDefinition.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "utilities/codegen/CodeWriter.h"
#include "utilities/codegen/EnumHeader.h"
#include "utilities/logging/LogLevel.h"

namespace BW::Utilities {
namespace {

TEST(CodeWriterTest, BlocksScopesAndIndentation) {
  CodeWriter writer;
  {
    auto block = writer.BeginBlockScope("struct S");
    writer.AppendLine("int x;");
    // Locals are destroyed in reverse order, so this indent closes before the block and the final
    // brace returns to level 0.
    auto indent = writer.BeginIndentScope();
    writer.AppendLine("deeper");
    writer.AppendLine();
  }
  // "deeper" sits at level 2, hence 8 spaces, while the empty line carries none.
  EXPECT_EQ(writer.ToString(), "struct S\n{\n    int x;\n        deeper\n\n}\n");
  EXPECT_EQ(writer.IndentLevel(), 0);

  writer.Clear();
  writer.EndBlock();  // at level 0 the brace stays at level 0
  writer.DecreaseIndent();
  writer.AppendLine("x");
  EXPECT_EQ(writer.ToString(), "}\nx\n");

  writer.Clear();
  auto twice = writer.BeginIndentScope();
  twice.Dispose();
  twice.Dispose();
  // The disposed scope took the level from 1 back to 0, so this raises it to 1 and "y" gets 4
  // spaces.
  writer.IncreaseIndent();
  writer.AppendLine("y");
  EXPECT_EQ(writer.ToString(), "    y\n");
}

TEST(CodeWriterTest, AScopeClosesOnceWhetherDisposedDestroyedOrBoth) {
  CodeWriter writer;
  {
    auto block = writer.BeginBlockScope("namespace A");
    writer.AppendLine("x");
    block.Dispose();
    block.Dispose();
    writer.AppendLine("after");
  }
  EXPECT_EQ(writer.ToString(), "namespace A\n{\n    x\n}\nafter\n");

  writer.Clear();
  // An outer level is needed to expose a double close: at level 0 the lower limit would hide it.
  // Here the scope goes from 1 to 2 and back to 1, and a second close would give 0.
  writer.IncreaseIndent();
  {
    auto indent = writer.BeginIndentScope();
    indent.Dispose();
  }
  EXPECT_EQ(writer.IndentLevel(), 1);  // the outer level is not taken back by the closed scope
}

TEST(EnumDefinitionTest, FinalizeGivesNewMembersTheNextValues) {
  std::vector<EnumMemberDefinition> members = {{"C", false, 0, false}, {"A", true, 0, false},
                                               {"B", true, 5, false}, {"D", false, 0, false}};
  FinalizeValues(members);
  // The largest manual value is 5, so C and D get 6 and 7 in list order. The 0 they carried before
  // is ignored.
  EXPECT_EQ(members, (std::vector<EnumMemberDefinition>{
                         {"A", true, 0, false}, {"B", true, 5, false}, {"C", true, 6, false}, {"D", true, 7, false}}));

  std::vector<EnumMemberDefinition> fresh = {{"First", false, 0, false}, {"Second", false, 0, false}};
  FinalizeValues(fresh);
  EXPECT_EQ(fresh[0].Value, 0);
  EXPECT_EQ(fresh[1].Value, 1);
}

TEST(EnumDefinitionTest, AMemberReadsCheckedWithDefaults) {
  EXPECT_EQ(nlohmann::json::parse(R"({"Name": "A", "Value": 4})").get<EnumMemberDefinition>(),
            (EnumMemberDefinition{"A", false, 4, false}));
  // A number too large for int, a fraction, a number in place of a bool, and a missing Name, which
  // is the one required field.
  for (const char* bad : {R"({"Name": "A", "Value": 1e30})", R"({"Name": "A", "Value": 2.5})",
                          R"({"Name": "A", "Manual": 1})", R"({"Value": 1})"}) {
    EXPECT_THROW(nlohmann::json::parse(bad).get<EnumMemberDefinition>(), std::invalid_argument) << bad;
  }
}

TEST(EnumDefinitionTest, LoadedDefinitionStaysValidWhenExtended) {
  EnumDefinitionOf<LogLevel> definition;
  definition.Load();
  ASSERT_EQ(definition.Members.size(), 6u);
  EXPECT_EQ(definition.Members[3], (EnumMemberDefinition{"Warn", true, 3, false}));
  EXPECT_TRUE(definition.IsValid());

  definition.Members.push_back({"Verbose", false, 0, false});
  // IsValid looks only for the names the enumeration has, so an extra member that is not yet
  // numbered does no harm.
  EXPECT_TRUE(definition.IsValid());
  definition.Members[2].Value = 9;
  EXPECT_FALSE(definition.IsValid());
  // Put back first, so the next failure can come only from the erased member.
  definition.Members[2].Value = 2;
  definition.Members.erase(definition.Members.begin());
  EXPECT_FALSE(definition.IsValid());
}

TEST(EnumHeaderTest, ReadingReportsEveryBadField) {
  std::vector<std::string> errors;
  // "2Bad" starts with a digit, and "BW::" ends in a separator, which leaves an empty last part.
  const auto bad = nlohmann::json::parse(R"({"name": "2Bad", "namespace": "BW::",
      "members": [{"Name": "A", "Value": 1}, {"Name": "A"}, {"Name": "has space"}, {"Value": 3}]})");
  EXPECT_FALSE(ReadEnumSource(bad, "Sound.enum.json", errors));
  // Joined into one text so the checks depend neither on the order of the errors nor on their
  // number.
  const std::string all = [&] {
    std::string text;
    for (const auto& e : errors) text += e + "\n";
    return text;
  }();
  for (const char* expected : {"field 'name' is not a C++ name", "field 'namespace'", "members[1].Name' 'A' is used twice",
                               "members[2].Name' is not a C++ name", "field 'members[3].Name'"}) {
    EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
  }
}

TEST(EnumHeaderTest, ObsoleteMembersAreDeprecatedButListedByNumber) {
  std::vector<std::string> errors;
  const auto source = ReadEnumSource(nlohmann::json::parse(R"({"name": "SoundId", "namespace": "BW::Audio",
      "members": [{"Name": "Tap", "Manual": true, "Value": 0},
                  {"Name": "OldWin", "Manual": true, "Value": 4, "IsObsolete": true}]})"),
                                     "SoundId.enum.json", errors);
  // The streamed message is evaluated only on failure, so front() is not called on an empty list
  // when reading succeeds.
  ASSERT_TRUE(source) << errors.front();
  const std::string header = WriteEnumHeader(*source, "SoundId.enum.json");
  EXPECT_NE(header.find("enum class SoundId : std::int32_t\n{\n    Tap = 0,\n    OldWin [[deprecated]] = 4,\n};"),
            std::string::npos)
      << header;
  // The obsolete member appears in the list by its number 4 rather than by its deprecated name.
  EXPECT_NE(header.find("static_cast<BW::Audio::SoundId>(4),"), std::string::npos);
  EXPECT_NE(header.find("static constexpr std::array<bool, 2> Obsolete = {\n        false,\n        true,\n    };"),
            std::string::npos);
  EXPECT_EQ(ToJson(*source)["members"][1]["IsObsolete"], true);
}

}  // namespace
}  // namespace BW::Utilities
