/*
 * Tests AssetProvider first against a scripted content system, then against FolderAddressables
 * reading real files. The scripted system keeps a load open until the test completes it by index,
 * so the provider can be examined between request and completion, and it records releases and
 * lookups for the assertions. The fixture connects a recording logger to the process-wide logging
 * for one test at a time, which lets failures be compared as text. Handle ids count from 1 in
 * request order, so load index 0 belongs to released id 1.
 */
#include "utilities/assets/AssetProvider.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "utilities/assets/FolderAddressables.h"
#include "utilities/logging/DevLog.h"
#include "utilities/logging/LogProvider.h"

namespace BW::Utilities {
namespace {

// Loads complete only when the test says so.
class ScriptedAddressables final : public IAddressables {
 public:
  // One started load; source is the writable end of the task that the provider awaits.
  struct Load {
    std::string address;
    std::uint64_t id;
    engine::TaskCompletionSource<LoadedAsset> source;
  };
  std::vector<Load> loads;
  // Ids in the order they were released, so a double release would show up as a repeated id.
  std::vector<std::uint64_t> released;
  // Location count per address. An address the test did not set reads as 0, because operator[]
  // inserts a zero entry, and 0 means that no such asset exists.
  std::map<std::string, std::size_t> locations;
  int lookups = 0;
  bool failLookups = false;

  Handle LoadAssetAsync(const std::string& address, std::type_index) override {
    // The size is read before the push, so the first load gets id 1 and the second id 2.
    loads.push_back({address, loads.size() + 1, {}});
    return {loads.back().id, loads.back().source.Task()};
  }
  void Release(std::uint64_t id) override { released.push_back(id); }
  std::size_t LoadResourceLocations(const std::string& address) override {
    ++lookups;
    return locations[address];
  }
  engine::Task<std::size_t> LoadResourceLocationsAsync(std::string address) override {
    ++lookups;
    // The failure travels inside the returned task instead of being thrown from the call, so the
    // provider meets it when it takes the result.
    if (failLookups) return engine::FromException<std::size_t>(std::make_exception_ptr(std::runtime_error("offline")));
    return engine::FromResult(locations[address]);
  }
  void Complete(std::size_t index, std::string text) {
    // The type recorded here must be std::string, since LoadedAsset::As compares it with the
    // requested type and gives nullptr on a mismatch.
    loads[index].source.TrySetResult(LoadedAsset{std::make_shared<std::string>(std::move(text)), typeid(std::string)});
  }
};

// Keeps only the text of messages; exceptions passed to LogException are dropped, so assertions on
// lines cover Log calls alone.
struct RecordingLogger final : ILogger {
  std::vector<std::string> lines;
  Utilities::LogLevel LogLevel() const override { return LogLevel::All; }
  void Log(Utilities::LogLevel, const LogCategory&, std::string_view message) override { lines.emplace_back(message); }
  void LogException(const LogCategory&, const std::exception&) override {}
};

class AssetProviderTest : public ::testing::Test {
 protected:
  // LogProvider::Shared() and the DevLog level are shared by the whole process, so whatever is
  // switched on here has to be undone in the destructor or it would carry over into later tests.
  AssetProviderTest() {
    LogProvider::Shared().Add(logger);
    LogProvider::Shared().SetDispatching(true);
    DevLog::SetLogLevel(LogLevel::All);
  }
  ~AssetProviderTest() override {
    LogProvider::Shared().Remove(logger);
    LogProvider::Shared().SetDispatching(false);
    DevLog::SetLogLevel(LogLevel::Off);
  }
  engine::FrameLoop loop;
  std::shared_ptr<ScriptedAddressables> addressables = std::make_shared<ScriptedAddressables>();
  AssetProvider provider{addressables};
  std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
};

TEST_F(AssetProviderTest, ConcurrentRequestsShareOneLoadAndTheResultIsCached) {
  auto first = provider.LoadAssetAsync<std::string>("UI/Title");
  auto second = provider.LoadAssetAsync<std::string>("UI/Title");
  // Both callers are now waiting, yet the content system has seen a single request.
  ASSERT_EQ(addressables->loads.size(), 1u);
  addressables->Complete(0, "title");
  // Completing the source finishes both waiting tasks without any turn of the frame loop.
  ASSERT_TRUE(first.IsCompleted() && second.IsCompleted());
  EXPECT_EQ(*first.Result(), "title");
  EXPECT_EQ(*second.Result(), "title");
  EXPECT_TRUE(provider.IsCached("UI/Title"));

  auto third = provider.LoadAssetAsync<std::string>("UI/Title");
  EXPECT_EQ(*third.Result(), "title");
  EXPECT_EQ(addressables->loads.size(), 1u);
  // The cached asset asked for as another type is none.
  EXPECT_EQ(provider.LoadAssetAsync<int>("UI/Title").Result(), nullptr);

  provider.UnloadAsset("UI/Title");
  // Four requests were served from this one load, so unloading gives back exactly one handle, id
  // 1.
  EXPECT_EQ(addressables->released, std::vector<std::uint64_t>{1});
  auto again = provider.LoadAssetAsync<std::string>("UI/Title");
  // The count goes from 1 to 2: the unloaded address is loaded afresh, while the int request above
  // started no load of its own.
  EXPECT_EQ(addressables->loads.size(), 2u);
  addressables->Complete(1, "title");
}

TEST_F(AssetProviderTest, UnloadDuringTheLoadReleasesTheHandleWhenItCompletes) {
  provider.UnloadAsset("nothing");  // neither cached nor loading
  auto load = provider.LoadAssetAsync<std::string>("Skins/Ball");
  provider.UnloadAsset("Skins/Ball");
  // Asking twice during one load must still lead to a single release, which the check for exactly
  // {1} below confirms.
  provider.UnloadAsset("Skins/Ball");
  addressables->Complete(0, "ball");
  EXPECT_EQ(*load.Result(), "ball");  // the waiting caller still gets it
  EXPECT_FALSE(provider.IsCached("Skins/Ball"));
  EXPECT_EQ(addressables->released, std::vector<std::uint64_t>{1});

  // The request was consumed: the next load is cached normally.
  auto next = provider.LoadAssetAsync<std::string>("Skins/Ball");
  addressables->Complete(1, "ball");
  EXPECT_TRUE(provider.IsCached("Skins/Ball"));
  // Still only the release from the first load; handle 2 stays held by the cache.
  EXPECT_EQ(addressables->released.size(), 1u);
}

TEST_F(AssetProviderTest, FailedLoadYieldsNoneLogsAndLeavesNoTrace) {
  auto first = provider.LoadAssetAsync<std::string>("Missing");
  auto joined = provider.LoadAssetAsync<std::string>("Missing");
  // Two callers wait on this load. Both get nullptr, but the failure is logged once and the handle
  // released once.
  addressables->loads[0].source.TrySetException(std::make_exception_ptr(std::runtime_error("no such key")));
  EXPECT_EQ(first.Result(), nullptr);
  EXPECT_EQ(joined.Result(), nullptr);
  EXPECT_EQ(logger->lines, std::vector<std::string>{
                               "An error has occurred while loading asset with address: Missing: std::runtime_error: no such key"});
  // A failed load also hands out a handle, so it has to be released like a successful one.
  EXPECT_EQ(addressables->released, std::vector<std::uint64_t>{1});
  EXPECT_FALSE(provider.IsCached("Missing"));
  EXPECT_FALSE(provider.IsLoading("Missing"));

  // A failure is not remembered: the same address starts a second load and can succeed.
  auto retry = provider.LoadAssetAsync<std::string>("Missing");
  EXPECT_EQ(addressables->loads.size(), 2u);
  addressables->Complete(1, "found");
  EXPECT_EQ(*retry.Result(), "found");
}

TEST_F(AssetProviderTest, ExistenceIsLookedUpOnceWhenFound) {
  addressables->locations["Levels/1"] = 1;
  EXPECT_FALSE(provider.IsLocalAssetExist("Levels/404"));
  EXPECT_TRUE(provider.IsLocalAssetExist("Levels/1"));
  EXPECT_TRUE(provider.IsLocalAssetExist("Levels/1"));
  EXPECT_TRUE(provider.IsAssetExistAsync("Levels/1").Result());
  // The lookup of Levels/404 is the first and that of Levels/1 the second; the repeated question
  // and the async one are answered from memory.
  EXPECT_EQ(addressables->lookups, 2);

  EXPECT_FALSE(provider.IsAssetExistAsync("Levels/404").Result());
  addressables->failLookups = true;
  EXPECT_FALSE(provider.IsAssetExistAsync("Levels/2").Result());
  // Only the failed lookup is logged. The plain "not found" answers for Levels/404 leave no line.
  ASSERT_EQ(logger->lines.size(), 1u);
  EXPECT_NE(logger->lines[0].find("address: Levels/2: std::runtime_error: offline"), std::string::npos);
}

}  // namespace
}  // namespace BW::Utilities

namespace BW::Utilities {
namespace {

TEST(FolderAddressablesTest, ServesTextFilesInsideItsFolderOnly) {
  engine::FrameLoop loop;
  auto folder = std::make_shared<FolderAddressables>(std::string(BW_ASSETS_DIR));
  AssetProvider provider(folder);
  auto english = provider.LoadAssetAsync<std::string>("localization/en.json");
  // The folder reads the file during the call, so the task is complete without running the loop.
  ASSERT_TRUE(english.IsCompleted());
  ASSERT_NE(english.Result(), nullptr);
  EXPECT_NE(english.Result()->find("\"level_number\""), std::string::npos);
  EXPECT_TRUE(provider.IsLocalAssetExist("localization/en.json"));

  // In order: a path that climbs out of the folder, an absolute path, a file that is missing
  // inside the folder, and an empty address.
  for (const char* address : {"../CMakeLists.txt", "/etc/hostname", "localization/none.json", ""}) {
    EXPECT_EQ(provider.LoadAssetAsync<std::string>(address).Result(), nullptr) << address;
    EXPECT_FALSE(provider.IsLocalAssetExist(address)) << address;
  }
  EXPECT_EQ(provider.LoadAssetAsync<int>("localization/en.json").Result(), nullptr);
  provider.UnloadAsset("localization/en.json");
  // One load succeeded and four failed, so reaching 0 shows that the provider released the failed
  // handles as well as the unloaded one.
  EXPECT_EQ(folder->LiveHandles(), 0u);
}

}  // namespace
}  // namespace BW::Utilities
