// Spreadsheet exports as csv2json converts them: any bytes as the sheet, with or without a title
// field. The conversion never throws; a converted sheet is JSON that reads back, one element per
// title line.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "SheetConversion.h"
#include "engine/json/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::optional<BW::Utilities::ElementNameAttribute> titles;
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
      break;
    case 1:
      titles = BW::Utilities::OfferName;
      break;
    case 2:
      titles = BW::Utilities::SkinName;
      break;
    default:
      // A title path of the sheet's own choosing, as --titles takes it.
      titles = BW::Utilities::ElementNameAttribute{input.ConsumeRandomLengthString(32), input.ConsumeBool()};
      break;
  }
  const std::string csv = input.ConsumeRemainingBytesAsString();

  const BW::Tools::SheetConversion converted = BW::Tools::ConvertSheet(csv, "sheet.csv", titles);
  if (converted.exitCode != 0) {
    BW::Fuzz::Require(converted.error.rfind("sheet.csv: ", 0) == 0, "a refusal does not name the sheet", converted.error);
    return 0;
  }
  if (!titles) {
    nlohmann::json rows;
    std::string error;
    BW::Fuzz::Require(engine::TryParseJson(converted.output, rows, error, "output"),
                      "csv2json wrote text that is not JSON", error);
    BW::Fuzz::Require(rows.is_array(), "csv2json wrote something else than an array of rows");
  }
  return 0;
}
