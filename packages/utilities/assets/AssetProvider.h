#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "utilities/assets/IAddressables.h"

namespace BW::Utilities {

// Loads assets by address, once each: concurrent requests share one load, loaded assets are cached
// until unloaded, and existence answers are remembered.
class IAssetProvider {
 public:
  virtual ~IAssetProvider() = default;

  // The asset as T; nullptr when it cannot be loaded or has another type.
  template <class T>
  engine::Task<std::shared_ptr<T>> LoadAssetAsync(std::string address) {
    engine::Task<LoadedAsset> load = LoadAsync(std::move(address), typeid(T));
    const LoadedAsset asset = co_await load;
    co_return asset.template As<T>();
  }
  // Releases a cached asset; during its load, releases it as soon as the load completes.
  virtual void UnloadAsset(const std::string& address) = 0;
  // Blocks on the lookup the first time an address is asked.
  virtual bool IsLocalAssetExist(const std::string& address) = 0;
  virtual engine::Task<bool> IsAssetExistAsync(std::string address) = 0;

 protected:
  // Never fails: a failed load yields an empty asset.
  virtual engine::Task<LoadedAsset> LoadAsync(std::string address, std::type_index type) = 0;
};

// The provider over an addressable-content system. Must outlive the loads it starts.
class AssetProvider final : public IAssetProvider {
 public:
  explicit AssetProvider(std::shared_ptr<IAddressables> addressables);

  void UnloadAsset(const std::string& address) override;
  bool IsLocalAssetExist(const std::string& address) override;
  engine::Task<bool> IsAssetExistAsync(std::string address) override;

  // For diagnostics and tests.
  bool IsCached(const std::string& address) const { return cache_.count(address) != 0; }
  bool IsLoading(const std::string& address) const { return loadingOperations_.count(address) != 0; }

 protected:
  engine::Task<LoadedAsset> LoadAsync(std::string address, std::type_index type) override;

 private:
  engine::Task<LoadedAsset> LoadAssetInternal(std::string address, std::type_index type);
  bool IsKnownToExist(const std::string& address) const;

  std::shared_ptr<IAddressables> addressables_;
  std::map<std::string, IAddressables::Handle> cache_;
  std::map<std::string, IAddressables::Handle> loadingOperations_;
  std::set<std::string> unloadingRequests_;
  std::vector<std::string> existingAssets_;
};

}  // namespace BW::Utilities
