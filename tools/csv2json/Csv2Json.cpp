/*
 * Runs one conversion from arguments to output. It takes CSV text from a file or a download,
 * refuses cells that are not UTF-8 and sheets without their marker rows, then writes JSON or a
 * list of titles. The output file is opened last, so a refused sheet leaves an existing file
 * untouched.
 */
#include "Csv2Json.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/FrameLoop.h"
#include "utilities/csv/CsvParser.h"
#include "utilities/csv/ElementName.h"
#include "utilities/csv/GoogleSheetsLoader.h"

namespace BW::Tools {
namespace {

using Utilities::CsvGrid;
using Utilities::CsvParser;
using Utilities::GoogleSheetsLoader;

constexpr const char* kUsage =
    "usage: csv2json <sheet.csv | http(s)://address | --sheet <spreadsheetId> <sheetId>> [-o <out.json>]\n"
    "                [--titles <FieldPath> [--prefix]]\n";

bool IsAddress(const std::string& text) { return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0; }

// Runs frames until the download ends; the loader's own limit ends it within 30 s of real time.
std::string Download(engine::IHttpClient& http, std::string url) {
  engine::FrameLoop loop;
  const engine::Task<std::string> sheet = GoogleSheetsLoader::LoadCsvFromUrlAsync(http, std::move(url));
  auto last = std::chrono::steady_clock::now();
  while (!sheet.IsCompleted()) {
    // The pause keeps the wait from spinning, and the step below gets the measured time, so the
    // loop's clock follows real time.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto now = std::chrono::steady_clock::now();
    loop.Step(std::chrono::duration<double>(now - last).count());
    last = now;
  }
  return sheet.Result();
}

}  // namespace

int RunCsv2Json(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, engine::IHttpClient& http) {
  std::string input;
  std::optional<std::string> url;
  std::filesystem::path output;
  std::optional<Utilities::ElementNameAttribute> titles;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // An option without its value fails this test and falls through to the usage branch, as in
    // "a.csv -o".
    if (args[i] == "-o" && i + 1 < args.size()) {
      output = args[++i];
    } else if (args[i] == "--titles" && i + 1 < args.size()) {
      titles = Utilities::ElementNameAttribute{args[++i], false};
    } else if (args[i] == "--prefix" && titles) {
      // Accepted only after --titles, which creates the setting it changes; given earlier, it ends
      // in the usage text.
      titles->DefaultPrefix = true;
    } else if (args[i] == "--sheet" && i + 2 < args.size() && input.empty()) {
      url = GoogleSheetsLoader::CsvLink(args[i + 1], args[i + 2]);
      // `input` both marks that a source was given and names it in error messages, so a second
      // source is refused.
      input = "sheet " + args[i + 2] + " of " + args[i + 1];
      i += 2;
    } else if (input.empty() && !args[i].empty() && args[i][0] != '-') {
      input = args[i];
      if (IsAddress(input)) url = input;
    } else {
      err << kUsage;
      return 2;
    }
  }
  // Arguments such as "-o out.json" alone pass the loop but name no source.
  if (input.empty()) {
    err << kUsage;
    return 2;
  }

  std::string csv;
  if (url) {
    // The loader has logged why when the text is empty.
    csv = Download(http, *url);
    if (csv.empty()) {
      err << input << ": nothing downloaded\n";
      return 1;
    }
  } else {
    // Binary mode keeps the bytes as they are in the file for the UTF-8 check.
    std::ifstream in(input, std::ios::binary);
    if (!in) {
      err << input << ": cannot read the file\n";
      return 1;
    }
    csv.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  const CsvGrid grid(csv);
  // JSON carries only UTF-8; a sheet exported in another encoding is refused whole rather than
  // written with replacement marks nobody would notice.
  if (const auto invalid = grid.InvalidUtf8Cells(); !invalid.empty()) {
    for (const CsvGrid::Position& cell : invalid) {
      // Positions count from 0 and people count from 1: x = 1, y = 2 is reported as row 3, column
      // 2.
      err << input << ": row " << cell.y + 1 << ", column " << cell.x + 1 << " is not UTF-8 text\n";
    }
    return 1;
  }
  for (const char* marker : {CsvParser::HeaderMarker, CsvParser::EndMarker}) {
    // A negative index means no row matched; both markers are confirmed before ParseRows runs.
    if (grid.FirstRowIndex(0, [marker](const std::string& cell) { return cell == marker; }) < 0) {
      err << input << ": no row starts with \"" << marker << "\"\n";
      return 1;
    }
  }
  const nlohmann::json rows = CsvParser::ParseRows(grid);

  std::string text;
  if (titles) {
    for (std::size_t i = 0; i < rows.size(); ++i) text += Utilities::ElementTitle(rows[i], i, *titles) + "\n";
  } else {
    // dump throws on invalid UTF-8 by default, so it depends on the cell check above.
    text = rows.dump(2) + "\n";
  }
  if (output.empty()) {
    out << text;
    return 0;
  }
  std::ofstream file(output, std::ios::binary | std::ios::trunc);
  file << text;
  // Writing to a stream that failed to open leaves it failed, so this test also covers a path that
  // cannot be opened.
  if (!file) {
    err << output.string() << ": cannot write the file\n";
    return 1;
  }
  return 0;
}

}  // namespace BW::Tools
