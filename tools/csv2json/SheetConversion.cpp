/*
 * Turns one sheet's text into output text, or an error and exit code, leaving all reading and
 * writing to the caller. The result starts as a success, and a missing marker row is what turns it
 * into a refusal.
 */
#include "SheetConversion.h"

#include <nlohmann/json.hpp>

#include "utilities/csv/CsvParser.h"

namespace BW::Tools {

SheetConversion ConvertSheet(std::string_view csv, std::string_view source,
                             const std::optional<Utilities::ElementNameAttribute>& titles) {
  SheetConversion result;
  const Utilities::CsvGrid grid(csv);
  for (const char* marker : {Utilities::CsvParser::HeaderMarker, Utilities::CsvParser::EndMarker}) {
    // A negative index means the marker was not found; returning here keeps ParseRows for sheets
    // that have both.
    if (grid.FirstRowIndex(0, [marker](const std::string& cell) { return cell == marker; }) < 0) {
      result.exitCode = 1;
      result.error = std::string(source) + ": no row starts with \"" + marker + "\"\n";
      return result;
    }
  }
  const nlohmann::json rows = Utilities::CsvParser::ParseRows(grid);

  if (titles) {
    for (std::size_t i = 0; i < rows.size(); ++i) result.output += Utilities::ElementTitle(rows[i], i, *titles) + "\n";
    return result;
  }
  result.output = rows.dump(2) + "\n";
  return result;
}

}  // namespace BW::Tools
