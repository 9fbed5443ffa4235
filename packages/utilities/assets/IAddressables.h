#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/async/Task.h"

namespace BW::Utilities {

// A loaded asset of any type, with the type it was loaded as.
struct LoadedAsset {
  std::shared_ptr<void> object;
  std::type_index type = typeid(void);

  // The asset as T, or nullptr when it is missing or of another type.
  template <class T>
  std::shared_ptr<T> As() const {
    return object && type == typeid(T) ? std::static_pointer_cast<T>(object) : nullptr;
  }
};

// The content system assets are loaded from by address. A load hands out a handle that keeps the
// asset loaded until it is released. Main thread only.
class IAddressables {
 public:
  struct Handle {
    std::uint64_t id = 0;
    // Fails when the asset cannot be loaded.
    engine::Task<LoadedAsset> result;
  };

  virtual ~IAddressables() = default;
  virtual Handle LoadAssetAsync(const std::string& address, std::type_index type) = 0;
  virtual void Release(std::uint64_t handleId) = 0;
  // How many resource locations the address has (0: no such asset); the async form may fail.
  virtual std::size_t LoadResourceLocations(const std::string& address) = 0;
  virtual engine::Task<std::size_t> LoadResourceLocationsAsync(std::string address) = 0;
};

}  // namespace BW::Utilities
