/*
 * Loads assets so that requests for one address share a single handle. LoadAsync looks in the
 * cache, then among the running loads, and only then starts LoadAssetInternal, which moves a
 * finished handle from the loading map to the cache. Unloading during a load leaves a mark that
 * the load reads when it completes. The existence checks keep their own list of addresses already
 * found.
 */
#include "utilities/assets/AssetProvider.h"

#include <algorithm>

#include <fmt/format.h>

#include "utilities/ExceptionText.h"
#include "utilities/logging/DevLog.h"

namespace BW::Utilities {
namespace {

void ReportFailure(const std::string& address, const std::exception_ptr& error) {
  DevLog::Error(fmt::format("An error has occurred while loading asset with address: {0}: {1}", address,
                            ExceptionText(error)));
}

}  // namespace

AssetProvider::AssetProvider(std::shared_ptr<IAddressables> addressables) : addressables_(std::move(addressables)) {}

engine::Task<LoadedAsset> AssetProvider::LoadAsync(std::string address, std::type_index type) {
  if (auto cached = cache_.find(address); cached != cache_.end()) {
    // A finished handle: awaiting it continues at once.
    engine::Task<LoadedAsset> result = cached->second.result;
    co_return co_await result;
  }
  if (auto loading = loadingOperations_.find(address); loading != loadingOperations_.end()) {
    // Copied before the wait, because the finished load erases this map entry while the request is
    // suspended.
    engine::Task<LoadedAsset> shared = loading->second.result;
    LoadedAsset asset;
    // On failure `asset` stays empty, so this caller gets the same empty result as the first one.
    try {
      asset = co_await shared;
    } catch (...) {
      // The first requester reports the failure.
    }
    co_return asset;
  }
  engine::Task<LoadedAsset> load = LoadAssetInternal(std::move(address), type);
  co_return co_await load;
}

engine::Task<LoadedAsset> AssetProvider::LoadAssetInternal(std::string address, std::type_index type) {
  IAddressables::Handle handle = addressables_->LoadAssetAsync(address, type);
  // Entered before the wait, so that requests arriving meanwhile join this load.
  loadingOperations_.insert_or_assign(address, handle);
  std::exception_ptr failure;
  LoadedAsset asset;
  try {
    asset = co_await handle.result;
  } catch (...) {
    failure = std::current_exception();
  }
  // Reached on success and failure alike, since the exception was stored above; a failed address
  // can therefore be requested again.
  loadingOperations_.erase(address);
  if (failure) {
    // A failed load still holds a handle, which is given back here because it never enters the
    // cache.
    addressables_->Release(handle.id);
    ReportFailure(address, failure);
    co_return LoadedAsset{};
  }
  if (unloadingRequests_.erase(address) != 0) {
    // Unloaded while it loaded: the caller still gets the asset, but nothing keeps the handle, so it
    // is released now rather than leaked for the rest of the run.
    addressables_->Release(handle.id);
  } else {
    cache_.insert_or_assign(address, handle);
  }
  co_return asset;
}

// No count of requesters is kept: one call releases the handle however many asked for it. An
// address neither cached nor loading is ignored.
void AssetProvider::UnloadAsset(const std::string& address) {
  if (auto cached = cache_.find(address); cached != cache_.end()) {
    const std::uint64_t id = cached->second.id;
    cache_.erase(cached);
    addressables_->Release(id);
  } else if (loadingOperations_.count(address) != 0) {
    unloadingRequests_.insert(address);
  }
}

bool AssetProvider::IsKnownToExist(const std::string& address) const {
  return std::find(existingAssets_.begin(), existingAssets_.end(), address) != existingAssets_.end();
}

bool AssetProvider::IsLocalAssetExist(const std::string& address) {
  if (IsKnownToExist(address)) return true;
  // Only a found address is remembered; a missing one is looked up again next time.
  if (addressables_->LoadResourceLocations(address) == 0) return false;
  existingAssets_.push_back(address);
  return true;
}

engine::Task<bool> AssetProvider::IsAssetExistAsync(std::string address) {
  if (IsKnownToExist(address)) co_return true;
  std::exception_ptr failure;
  std::size_t locations = 0;
  try {
    engine::Task<std::size_t> lookup = addressables_->LoadResourceLocationsAsync(address);
    locations = co_await lookup;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    ReportFailure(address, failure);
    co_return false;
  }
  if (locations == 0) co_return false;
  // Checked again because another call may have added the address during the wait.
  if (!IsKnownToExist(address)) existingAssets_.push_back(address);
  co_return true;
}

}  // namespace BW::Utilities
