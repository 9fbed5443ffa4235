#pragma once
// What every shim does the same way with packed files: the name inside the package, and reading a
// regular file whole.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace BW::Native {

// The packed-file name inside the assets: the part after the first "!/assets/", or the name itself.
std::string PackedName(std::string_view fileName);

// The whole file as text or bytes; nullopt when it cannot be opened or read.
template <class Container>
std::optional<Container> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Container content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return content;
}

}  // namespace BW::Native
