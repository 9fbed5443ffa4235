// Localised texts as translators and remote values write them: any pattern over up to four
// arguments of every kind. Formatting never fails; a pattern without braces is the text itself;
// a float shows no more digits than it holds.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "FuzzSupport.h"
#include "engine/localization/CompositeFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::vector<engine::FormatArgument> arguments;
  std::vector<float> floats;
  const int count = input.ConsumeIntegralInRange(0, 4);
  for (int i = 0; i < count; ++i) {
    switch (input.ConsumeIntegralInRange(0, 3)) {
      case 0:
        arguments.emplace_back(input.ConsumeIntegral<std::int64_t>());
        break;
      case 1:
        arguments.emplace_back(input.ConsumeFloatingPoint<double>());
        break;
      case 2:
        floats.push_back(input.ConsumeFloatingPoint<float>());
        arguments.emplace_back(floats.back());
        break;
      default:
        arguments.emplace_back(input.ConsumeRandomLengthString(64));
        break;
    }
  }
  const std::string pattern = input.ConsumeRemainingBytesAsString();

  const std::string text = engine::FormatComposite(pattern, arguments);
  if (pattern.find_first_of("{}") == std::string::npos) {
    BW::Fuzz::Require(text == pattern, "a pattern without format items came out changed", pattern);
  }
  for (const float value : floats) {
    if (!std::isfinite(value)) continue;
    const std::string shown = engine::FormatComposite("{0}", std::array{engine::FormatArgument(value)});
    // The shortest text that reads back as the float (33.3f is "33.3", not its double's digits).
    BW::Fuzz::Require(std::strtof(shown.c_str(), nullptr) == value && shown.size() <= fmt::format("{}", value).size(),
                      "a float shows digits it does not hold", shown);
  }
  return 0;
}
