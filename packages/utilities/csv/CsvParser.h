#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "utilities/csv/CsvGrid.h"

namespace BW::Utilities {

// Turns the rows of a sheet between the "# start" and "# end" marker rows into JSON objects named
// by the "# header" row. A header "reward.amount" fills the nested object "reward"; header cells
// that are empty or start with "#" are skipped, and so are data rows whose first cell starts with
// "#". Every value is a JSON string.
//
// Header paths that collide ("a" and "a.b", or one name twice) keep the first column that claims
// the name; each later colliding column is skipped in every row and named by HeaderProblems, which
// ParseRows logs as a warning once per sheet.
class CsvParser {
 public:
  static constexpr const char* HeaderMarker = "# header";
  static constexpr const char* StartMarker = "# start";
  static constexpr const char* EndMarker = "# end";

  // The objects of the data rows; empty without a header or an end marker. Without a start marker
  // the rows are read from the first one.
  static nlohmann::json ParseRows(const CsvGrid& grid);
  // One object; a cell missing from a short row reads as "". Colliding header columns are skipped
  // as said above, never thrown.
  static nlohmann::json ParseRow(const std::vector<std::string>& row, const std::vector<std::string>& header);
  // One message per skipped header column, naming it and the column it collides with (1-based
  // columns, as a spreadsheet counts them).
  static std::vector<std::string> HeaderProblems(const std::vector<std::string>& header);
  // The rows converted to T by its from_json; throws the JSON library's error when a row does not fit.
  template <class T>
  static std::vector<T> ParseGrid(const CsvGrid& grid) {
    return ParseRows(grid).get<std::vector<T>>();
  }
};

}  // namespace BW::Utilities
