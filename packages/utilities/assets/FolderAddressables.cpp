/*
 * Turns an address into a path below the root folder and reads that file in one go, so the
 * returned tasks are already complete. Loading and existence checks go through the same Resolve
 * step and therefore refuse the same addresses. Each load registers a live id that stays until
 * Release, whether or not the load succeeded.
 */
#include "utilities/assets/FolderAddressables.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace BW::Utilities {

FolderAddressables::FolderAddressables(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> FolderAddressables::Resolve(const std::string& address) const {
  // Normalizing first folds inner steps, so "a/../b" becomes "b" and is accepted, while
  // "a/../../b" becomes "../b" and is caught by looking at the first component alone.
  const std::filesystem::path relative = std::filesystem::path(address).lexically_normal();
  // The absolute check matters for the join below: appending an absolute path with / would replace
  // the root instead of extending it.
  if (address.empty() || relative.is_absolute() || relative.empty() || *relative.begin() == "..") return std::nullopt;
  return root_ / relative;
}

IAddressables::Handle FolderAddressables::LoadAssetAsync(const std::string& address, std::type_index type) {
  const std::uint64_t id = nextId_++;
  // Registered before anything can fail, because callers get an id with a failed load too and are
  // expected to release it.
  live_.insert(id);
  if (type != typeid(std::string)) {
    return {id, engine::FromException<LoadedAsset>(std::make_exception_ptr(
                    std::invalid_argument("folder assets are text; '" + address + "' was asked as another type")))};
  }
  const std::optional<std::filesystem::path> path = Resolve(address);
  std::ifstream in;
  // Binary mode keeps the bytes as stored, with no line-ending conversion.
  if (path) in.open(*path, std::ios::binary);
  if (!path || !in) {
    return {id, engine::FromException<LoadedAsset>(
                    std::make_exception_ptr(std::runtime_error("no asset at address '" + address + "'")))};
  }
  auto text = std::make_shared<std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return {id, engine::FromResult(LoadedAsset{std::move(text), typeid(std::string)})};
}

std::size_t FolderAddressables::LoadResourceLocations(const std::string& address) {
  const std::optional<std::filesystem::path> path = Resolve(address);
  std::error_code error;
  // The error_code overload reports a missing or unreadable path as false instead of throwing.
  // Directories count as 0.
  return path && std::filesystem::is_regular_file(*path, error) ? 1 : 0;
}

engine::Task<std::size_t> FolderAddressables::LoadResourceLocationsAsync(std::string address) {
  return engine::FromResult(LoadResourceLocations(address));
}

}  // namespace BW::Utilities
