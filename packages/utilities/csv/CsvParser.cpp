#include "utilities/csv/CsvParser.h"

namespace BW::Utilities {
namespace {

int MarkerRow(const CsvGrid& grid, const char* marker) {
  return grid.FirstRowIndex(0, [marker](const std::string& cell) { return cell == marker; });
}

}  // namespace

nlohmann::json CsvParser::ParseRows(const CsvGrid& grid) {
  nlohmann::json rows = nlohmann::json::array();
  const int header = MarkerRow(grid, HeaderMarker);
  const int start = MarkerRow(grid, StartMarker);
  const int end = MarkerRow(grid, EndMarker);
  if (header < 0) return rows;
  for (int y = start + 1; y < end; ++y) {
    const std::string& first = grid.Cell(0, static_cast<std::size_t>(y));
    if (!first.empty() && first[0] == '#') continue;
    rows.push_back(ParseRow(grid.Row(static_cast<std::size_t>(y)), grid.Row(static_cast<std::size_t>(header))));
  }
  return rows;
}

nlohmann::json CsvParser::ParseRow(const std::vector<std::string>& row, const std::vector<std::string>& header) {
  nlohmann::json object = nlohmann::json::object();
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string& name = header[i];
    if (name.empty() || name[0] == '#') continue;
    nlohmann::json* node = &object;
    std::size_t from = 0;
    bool blocked = false;
    for (std::size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', from)) {
      nlohmann::json& child = (*node)[name.substr(from, dot - from)];
      if (child.is_null()) child = nlohmann::json::object();
      if (!child.is_object()) {
        blocked = true;
        break;
      }
      node = &child;
      from = dot + 1;
    }
    if (blocked) continue;
    (*node)[name.substr(from)] = i < row.size() ? row[i] : std::string();
  }
  return object;
}

}  // namespace BW::Utilities
