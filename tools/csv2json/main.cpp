// csv2json: turns a spreadsheet exported as CSV into the JSON array of its data rows (see
// CsvParser for the marker rows and dotted headers). Local files only.
//
//   csv2json <sheet.csv> [-o <out.json>] [--titles <FieldPath> [--prefix]]
//
// With --titles it lists each row's title instead, to check a sheet by eye.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "SheetConversion.h"

namespace {

int Usage() {
  std::cerr << "usage: csv2json <sheet.csv> [-o <out.json>] [--titles <FieldPath> [--prefix]]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  std::filesystem::path input = args[0];
  std::filesystem::path output;
  std::optional<BW::Utilities::ElementNameAttribute> titles;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) {
      output = args[++i];
    } else if (args[i] == "--titles" && i + 1 < args.size()) {
      titles = BW::Utilities::ElementNameAttribute{args[++i], false};
    } else if (args[i] == "--prefix" && titles) {
      titles->DefaultPrefix = true;
    } else {
      return Usage();
    }
  }

  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::cerr << input.string() << ": cannot read the file\n";
    return 1;
  }
  const std::string csv{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const BW::Tools::SheetConversion converted = BW::Tools::ConvertSheet(csv, input.string(), titles);
  if (converted.exitCode != 0) {
    std::cerr << converted.error;
    return converted.exitCode;
  }
  const std::string& text = converted.output;
  if (titles || output.empty()) {
    std::cout << text;
    return 0;
  }
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) {
    std::cerr << output.string() << ": cannot write the file\n";
    return 1;
  }
  return 0;
}
