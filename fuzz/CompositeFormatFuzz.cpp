// Localised texts as translators and remote values write them: any pattern over up to four
// arguments of every kind. Formatting never fails; a pattern without braces is the text itself.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/localization/CompositeFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::vector<engine::FormatArgument> arguments;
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
        arguments.emplace_back(input.ConsumeFloatingPoint<float>());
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
  return 0;
}
