// Spreadsheet exports as csv2json converts them: any bytes as the downloaded sheet (or a failed
// download), with or without a title field. The converter never throws; a converted sheet is a
// JSON array that reads back; every refusal names the sheet.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Csv2Json.h"
#include "FuzzSupport.h"
#include "engine/json/Json.h"
#include "engine/net/IHttpClient.h"

namespace {

using BW::Fuzz::Require;

constexpr const char* kAddress = "https://sheets.invalid/export?format=csv";

// Answers at once with the sheet the fuzzer chose, as a server would after the download.
class ScriptedHttp final : public engine::IHttpClient {
 public:
  explicit ScriptedHttp(engine::HttpResponse response) : response_(std::move(response)) {}
  engine::Task<engine::HttpResponse> GetAsync(std::string, double) override { co_return response_; }

 private:
  engine::HttpResponse response_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const BW::Fuzz::QuietLog quiet;
  FuzzedDataProvider input(data, size);
  std::vector<std::string> args{kAddress};
  bool titles = false;
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
      break;
    case 1:
      args.insert(args.end(), {"--titles", "Payout.WalletKey", "--prefix"});
      titles = true;
      break;
    case 2:
      args.insert(args.end(), {"--titles", "WalletKey"});
      titles = true;
      break;
    default:
      // A title path of the fuzzer's own choosing, as --titles takes it.
      args.insert(args.end(), {"--titles", input.ConsumeRandomLengthString(32)});
      titles = true;
      break;
  }
  engine::HttpResponse response{200, {}, {}};
  if (input.ConsumeIntegralInRange(0, 15) == 0) response = {503, {}, "HTTP 503 Service Unavailable"};
  response.body = input.ConsumeRemainingBytesAsString();

  ScriptedHttp http(std::move(response));
  std::ostringstream out;
  std::ostringstream err;
  const int code = BW::Tools::RunCsv2Json(args, out, err, http);
  if (code != 0) {
    Require(code == 1, "well-formed arguments were refused", err.str());
    Require(err.str().rfind(std::string(kAddress) + ": ", 0) == 0, "a refusal does not name the sheet", err.str());
    return 0;
  }
  if (!titles) {
    nlohmann::json rows;
    std::string error;
    Require(engine::TryParseJson(out.str(), rows, error, "output"), "csv2json wrote text that is not JSON", error);
    Require(rows.is_array(), "csv2json wrote something else than an array of rows");
  }
  return 0;
}
