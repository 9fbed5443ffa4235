/*
 * Turns sheet rows into JSON objects by way of the header row. ParseRows finds the three marker
 * rows, logs the header's collisions and passes each data row to ParseRow, which asks UsedColumns
 * which columns to fill and under which path. HeaderProblems runs the same selection only for its
 * messages, so the reported columns are the ones ParseRow leaves out.
 */
#include "utilities/csv/CsvParser.h"

#include <map>

#include "engine/core/Log.h"

namespace BW::Utilities {
namespace {

// The first row whose first cell equals the marker exactly, or -1.
int MarkerRow(const CsvGrid& grid, const char* marker) {
  return grid.FirstRowIndex(0, [marker](const std::string& cell) { return cell == marker; });
}

// "reward.amount" gives "reward" and "amount"; a name without a dot gives itself as the single
// part.
std::vector<std::string> SplitPath(const std::string& name) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', from)) {
    parts.push_back(name.substr(from, dot - from));
    from = dot + 1;
  }
  parts.push_back(name.substr(from));
  return parts;
}

struct Column {
  std::size_t index = 0;
  std::vector<std::string> path;
};

// The header columns that fill the objects, and a message for each colliding one left out. A name
// is claimed either as an object (a prefix of some path) or as a value (a full path); a column
// whose path meets a claim of the other kind, or repeats a value, collides with its claimant.
std::vector<Column> UsedColumns(const std::vector<std::string>& header, std::vector<std::string>* problems) {
  struct Claim {
    bool isObject = false;
    std::size_t column = 0;
  };
  std::map<std::vector<std::string>, Claim> claims;
  std::vector<Column> used;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string& name = header[i];
    if (name.empty() || name[0] == '#') continue;
    Column column{i, SplitPath(name)};
    const Claim* conflict = nullptr;
    std::vector<std::string> prefix;
    for (std::size_t k = 0; k < column.path.size() && conflict == nullptr; ++k) {
      prefix.push_back(column.path[k]);
      const auto found = claims.find(prefix);
      const bool last = k + 1 == column.path.size();
      // An inner part may share an object but not a value; the last part may meet no claim at all.
      // After "a.b", the path "a.c" passes because "a" is an object, while "a" alone collides.
      if (found != claims.end() && (last || !found->second.isObject)) conflict = &found->second;
    }
    if (conflict != nullptr) {
      if (problems != nullptr) {
        problems->push_back("header column " + std::to_string(i + 1) + " \"" + name + "\" collides with column " +
                            std::to_string(conflict->column + 1) + " \"" + header[conflict->column] +
                            "\" and is skipped");
      }
      continue;
    }
    // Claims are entered only once the whole path has passed, so a skipped column blocks no later
    // one. emplace leaves an existing claim alone, so a shared prefix stays with its first column.
    prefix.clear();
    for (std::size_t k = 0; k < column.path.size(); ++k) {
      prefix.push_back(column.path[k]);
      claims.emplace(prefix, Claim{k + 1 < column.path.size(), i});
    }
    used.push_back(std::move(column));
  }
  return used;
}

}  // namespace

nlohmann::json CsvParser::ParseRows(const CsvGrid& grid) {
  nlohmann::json rows = nlohmann::json::array();
  const int header = MarkerRow(grid, HeaderMarker);
  const int start = MarkerRow(grid, StartMarker);
  const int end = MarkerRow(grid, EndMarker);
  if (header < 0) return rows;
  const std::vector<std::string>& headerRow = grid.Row(static_cast<std::size_t>(header));
  for (const std::string& problem : HeaderProblems(headerRow)) engine::LogWarning("CSV sheet: " + problem);
  // A missing start marker is -1, so reading begins at row 0, where the header row drops out
  // through its leading '#'. A missing end marker is also -1, and the loop does not run.
  for (int y = start + 1; y < end; ++y) {
    const std::string& first = grid.Cell(0, static_cast<std::size_t>(y));
    if (!first.empty() && first[0] == '#') continue;
    rows.push_back(ParseRow(grid.Row(static_cast<std::size_t>(y)), headerRow));
  }
  return rows;
}

nlohmann::json CsvParser::ParseRow(const std::vector<std::string>& row, const std::vector<std::string>& header) {
  nlohmann::json object = nlohmann::json::object();
  for (const Column& column : UsedColumns(header, nullptr)) {
    nlohmann::json* node = &object;
    for (std::size_t k = 0; k + 1 < column.path.size(); ++k) {
      nlohmann::json& child = (*node)[column.path[k]];
      // Indexing by a new key creates a null, which becomes an object here. UsedColumns has ruled
      // out paths through a value, so a child that already exists is an object.
      if (child.is_null()) child = nlohmann::json::object();
      node = &child;
    }
    (*node)[column.path.back()] = column.index < row.size() ? row[column.index] : std::string();
  }
  return object;
}

std::vector<std::string> CsvParser::HeaderProblems(const std::vector<std::string>& header) {
  std::vector<std::string> problems;
  UsedColumns(header, &problems);
  return problems;
}

}  // namespace BW::Utilities
