// csv2json: turns a spreadsheet exported as CSV (a local file, or downloaded from an address or by
// spreadsheet and sheet id) into the JSON array of its data rows; see CsvParser for the marker rows
// and dotted headers, and Csv2Json.h for the arguments. With --titles it lists each row's title
// instead, to check a sheet by eye.

#include <iostream>
#include <string>
#include <vector>

#include "Csv2Json.h"
#include "engine/net/HttpClient.h"
#include "utilities/ExceptionText.h"
#include "utilities/logging/DevLog.h"
#include "utilities/logging/EngineConsoleLogger.h"
#include "utilities/logging/LogProvider.h"

int main(int argc, char** argv) {
  return BW::Utilities::RunTool("csv2json", [&] {
    // The download reports through the program's log; a tool shows it on stderr.
    BW::Utilities::LogProvider::Shared().Add(std::make_shared<BW::Utilities::EngineConsoleLogger>());
    BW::Utilities::LogProvider::Shared().SetDispatching(true);
    BW::Utilities::DevLog::SetLogLevel(BW::Utilities::LogLevel::Warn);
    engine::HttpClient http;
    return BW::Tools::RunCsv2Json(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr, http);
  });
}
