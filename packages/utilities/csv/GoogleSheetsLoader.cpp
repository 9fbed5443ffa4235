/*
 * Fetches a sheet as CSV text over HTTP. Both entry points end in one request under a time limit:
 * the one taking ids first builds the export link. The request is then awaited in a wrapper that
 * turns an error response, a time-out or another standard exception into a logged message and an
 * empty text, so callers see failure as an empty result.
 */
#include "utilities/csv/GoogleSheetsLoader.h"

#include <fmt/format.h>

#include "utilities/logging/DevLog.h"

namespace BW::Utilities {
namespace {

// The cast to unsigned keeps bytes above 127 from being negative. A space becomes %20, and '&'
// becomes %26, so an id cannot start another query parameter.
std::string PercentEncoded(std::string_view text) {
  std::string encoded;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      encoded.push_back(c);
    } else {
      encoded += fmt::format("%{:02X}", byte);
    }
  }
  return encoded;
}

}  // namespace

std::string GoogleSheetsLoader::CsvLink(std::string_view spreadsheetId, std::string_view sheetId) {
  return fmt::format(fmt::runtime(CSV_LINK_FORMAT), PercentEncoded(spreadsheetId), PercentEncoded(sheetId));
}

engine::Task<std::string> GoogleSheetsLoader::LoadCsvAsync(engine::IHttpClient& http, std::string spreadsheetId,
                                                           std::string sheetId) {
  return LoadCsvFromUrlAsync(http, CsvLink(spreadsheetId, sheetId));
}

namespace {

engine::Task<std::string> BodyOrLoggedFailure(engine::Task<engine::HttpResponse> request) {
  // Each kind of failure ends as a text in error, and an empty one afterwards means success.
  std::string error;
  engine::HttpResponse response;
  try {
    response = co_await request;
    error = response.error;
  } catch (const engine::TimeoutException&) {
    error = fmt::format("no answer within {} s", GoogleSheetsLoader::TIMEOUT_TO_FETCH_DATA);
  } catch (const std::exception& failure) {
    error = failure.what();
  }
  if (!error.empty()) {
    DevLog::Error("Problems while downloading. " + error);
    co_return std::string();
  }
  co_return std::move(response.body);
}

}  // namespace

engine::Task<std::string> GoogleSheetsLoader::LoadCsvFromUrlAsync(engine::IHttpClient& http, std::string url) {
  // The client has its own time-outs per connect and read; this bounds the whole download on the
  // frame clock, so a server that trickles bytes cannot hold the import for longer.
  return BodyOrLoggedFailure(engine::Timeout(http.GetAsync(std::move(url), TIMEOUT_TO_FETCH_DATA),
                                             TIMEOUT_TO_FETCH_DATA, engine::Clock::Unscaled));
}

}  // namespace BW::Utilities
