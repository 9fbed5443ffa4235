#pragma once

#include <filesystem>
#include <set>

#include "utilities/assets/IAddressables.h"

namespace BW::Utilities {

// Addressable content read from a folder: an address is a path relative to it, and an asset is the
// file's text (std::string). Loads complete at once; a missing file, an address that leaves the
// folder, or another asset type fails the load.
class FolderAddressables final : public IAddressables {
 public:
  explicit FolderAddressables(std::filesystem::path root);

  Handle LoadAssetAsync(const std::string& address, std::type_index type) override;
  void Release(std::uint64_t handleId) override { live_.erase(handleId); }
  std::size_t LoadResourceLocations(const std::string& address) override;
  engine::Task<std::size_t> LoadResourceLocationsAsync(std::string address) override;

  std::size_t LiveHandles() const { return live_.size(); }

 private:
  // nullopt for an address that is absolute or climbs out of the folder.
  std::optional<std::filesystem::path> Resolve(const std::string& address) const;

  std::filesystem::path root_;
  std::uint64_t nextId_ = 1;
  std::set<std::uint64_t> live_;
};

}  // namespace BW::Utilities
