#pragma once
// What csv2json makes of one sheet's text, apart from reading and writing files, so the converter
// and its fuzz target run the same steps.

#include <optional>
#include <string>
#include <string_view>

#include "utilities/csv/ElementName.h"

namespace BW::Tools {

struct SheetConversion {
  int exitCode = 0;    // csv2json's exit code: 0 converted, 1 refused
  std::string output;  // the JSON array of the data rows, or one title a line
  std::string error;   // why it was refused, naming `source`
};

// The sheet's data rows as indented JSON, or with `titles` each row's title instead. A sheet
// without a header or an end marker row is refused.
SheetConversion ConvertSheet(std::string_view csv, std::string_view source,
                             const std::optional<Utilities::ElementNameAttribute>& titles);

}  // namespace BW::Tools
