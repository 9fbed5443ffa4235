// enumgen: writes an enumeration's C++ header from its definition file, checks a committed header
// against its definition, or gives new members their values.
//
//   enumgen <definition.enum.json> -o <header.h>
//   enumgen --check <definition.enum.json> <header.h>
//   enumgen --finalize <definition.enum.json>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "utilities/ExceptionText.h"
#include "utilities/codegen/EnumHeader.h"

namespace {

using BW::Utilities::EnumSource;

// Exit code 2 is kept for a wrong command line; a definition or header that fails gives 1.
int Usage() {
  std::cerr << "usage: enumgen <definition.enum.json> -o <header.h>\n"
               "       enumgen --check <definition.enum.json> <header.h>\n"
               "       enumgen --finalize <definition.enum.json>\n";
  return 2;
}

// Prints every problem itself, so callers only test the result. Messages from ReadEnumSource are
// printed whether or not a source comes back with them.
std::optional<EnumSource> Read(const std::filesystem::path& path) {
  nlohmann::json json;
  std::string error;
  if (!engine::TryReadJsonFile(path, json, error)) {
    std::cerr << error << "\n";
    return std::nullopt;
  }
  std::vector<std::string> errors;
  std::optional<EnumSource> source = BW::Utilities::ReadEnumSource(json, path.string(), errors);
  for (const std::string& message : errors) std::cerr << message << "\n";
  return source;
}

// Names every member that still lacks a value instead of stopping at the first, so one run shows
// the whole list.
bool AllHaveValues(const EnumSource& source, const std::filesystem::path& path) {
  bool ok = true;
  for (std::size_t i = 0; i < source.members.size(); ++i) {
    if (!source.members[i].Manual) {
      std::cerr << path.string() << ": field 'members[" << i << "].Manual' member '" << source.members[i].Name
                << "' has no value yet; run enumgen --finalize first\n";
      ok = false;
    }
  }
  return ok;
}

std::optional<std::string> ReadText(const std::filesystem::path& path) {
  // Binary mode keeps line endings as they are on disk, because --check compares the text byte for
  // byte.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
  // The text goes to a neighbour of the target first, so a failed write leaves the old file as it
  // was. For "a.h" that is "a.h.tmp", in the same directory, which lets a rename put it in place.
  const std::filesystem::path temp = path.string() + ".tmp";
  {
    // The enclosing block closes the stream before the rename below.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) return false;
  }
  std::error_code error;
  // The overload with an error code reports failure through the return value instead of throwing.
  std::filesystem::rename(temp, path, error);
  return !error;
}

}  // namespace

static int Run(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[1] == "-o") {
    const std::filesystem::path definition = args[0];
    const auto source = Read(definition);
    if (!source || !AllHaveValues(*source, definition)) return 1;
    // Only the definition's file name is passed on, not its path, so the directory given on the
    // command line does not reach the header. --check has to pass the same thing, or its
    // comparison would fail.
    if (!WriteText(args[2], BW::Utilities::WriteEnumHeader(*source, definition.filename().string()))) {
      std::cerr << args[2] << ": cannot write the header\n";
      return 1;
    }
    return 0;
  }
  if (args.size() == 3 && args[0] == "--check") {
    const std::filesystem::path definition = args[1];
    const auto source = Read(definition);
    if (!source || !AllHaveValues(*source, definition)) return 1;
    const std::optional<std::string> committed = ReadText(args[2]);
    if (!committed) {
      std::cerr << args[2] << ": cannot read the committed header\n";
      return 1;
    }
    // The header is built again in memory and nothing is written; a single differing byte counts
    // as out of date.
    if (*committed != BW::Utilities::WriteEnumHeader(*source, definition.filename().string())) {
      std::cerr << args[2] << ": out of date with " << definition.string() << "; run enumgen " << definition.string()
                << " -o " << args[2] << "\n";
      return 1;
    }
    return 0;
  }
  if (args.size() == 2 && args[0] == "--finalize") {
    const std::filesystem::path definition = args[1];
    auto source = Read(definition);
    if (!source) return 1;
    // AllHaveValues is not asked here, since members without values are what this mode expects.
    // The definition is then rewritten in place.
    BW::Utilities::FinalizeValues(source->members);
    if (!WriteText(definition, BW::Utilities::ToJson(*source).dump(2) + "\n")) {
      std::cerr << definition.string() << ": cannot write the definition\n";
      return 1;
    }
    return 0;
  }
  return Usage();
}

int main(int argc, char** argv) {
  return BW::Utilities::RunTool("enumgen", [&] { return Run(argc, argv); });
}
