#pragma once
// Downloads one sheet of an online spreadsheet as CSV text, for the editor's data import
// (csv2json); no game code calls it. Requests go through the platform's IHttpClient.

#include <string>
#include <string_view>

#include "engine/async/Task.h"
#include "engine/net/IHttpClient.h"

namespace BW::Utilities {

class GoogleSheetsLoader {
 public:
  GoogleSheetsLoader() = delete;

  // The CSV export address of sheet {1} of spreadsheet {0}.
  static constexpr std::string_view CSV_LINK_FORMAT = "https://docs.google.com/spreadsheets/d/{0}/gviz/tq?tqx=out:csv&gid={1}";
  static constexpr double TIMEOUT_TO_FETCH_DATA = 30;  // seconds

  // CSV_LINK_FORMAT with both ids percent-encoded (anything but letters, digits and "-._~").
  static std::string CsvLink(std::string_view spreadsheetId, std::string_view sheetId);

  // The sheet's CSV text. Any failure (no connection, an error status, no answer within
  // TIMEOUT_TO_FETCH_DATA seconds of unscaled frame time) logs "Problems while downloading. "
  // followed by the request's error at error level and gives an empty text; the task never faults.
  // The client must outlive the task.
  static engine::Task<std::string> LoadCsvAsync(engine::IHttpClient& http, std::string spreadsheetId,
                                                std::string sheetId);
  // The same for a ready address (a sheet published elsewhere, a local test server).
  static engine::Task<std::string> LoadCsvFromUrlAsync(engine::IHttpClient& http, std::string url);
};

}  // namespace BW::Utilities
