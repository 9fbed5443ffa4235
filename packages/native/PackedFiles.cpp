/*
 * Cuts a package path down to its inner name: "base.apk!/assets/a.json" gives "a.json", while
 * "levels/1.json" stays whole.
 */
#include "native/PackedFiles.h"

namespace BW::Native {

std::string PackedName(std::string_view fileName) {
  constexpr std::string_view kPackedMarker = "!/assets/";
  const std::size_t marker = fileName.find(kPackedMarker);
  return std::string(marker == std::string_view::npos ? fileName : fileName.substr(marker + kPackedMarker.size()));
}

}  // namespace BW::Native
