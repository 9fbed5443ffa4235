/*
 * Tests SystemInfo on a mocked shim and on the desktop shim, then the directories that
 * AppDirectories reports and creates. The mocked test sets the sources by hand, so each answer can
 * be traced to where it came from. The directory tests work on the real file system with the log
 * captured, and cover normal creation, a blocked path and a shim that gives no directory.
 */
#include "core/SystemInfo.h"

#include <fstream>

#include <gtest/gtest.h>

#include "core/AppDirectories.h"
#include "core/DesktopNative.h"
#include "engine/core/Log.h"
#include "native/MockNativeShim.h"
#include "engine/testing/TempDirectory.h"

namespace BW::Core {
namespace {

using ::testing::NiceMock;
using ::testing::Return;

TEST(SystemInfoTest, AnswersFromIdentityShimLocalisationAndDevice) {
  auto shim = std::make_shared<NiceMock<Native::MockNativeShim>>();
  ON_CALL(*shim, ApplicationBuildNumber()).WillByDefault(Return("12"));
  ON_CALL(*shim, OperatingSystem()).WillByDefault(Return("Linux 6.1 x86_64"));
  ON_CALL(*shim, LocaleCurrentRegionCode()).WillByDefault(Return("US"));
  engine::LocalizationSettings localization;
  ASSERT_TRUE(localization.LoadLocale(R"({"code": "en", "tables": {}})", "en"));
  ASSERT_TRUE(localization.LoadLocale(R"({"code": "pt-BR", "tables": {}})", "pt"));
  bool online = true;
  // The identity's own build number is "ignored", a text that would show up in AppVersion if it
  // were used. online is captured by reference, so the test can change the network state after
  // construction.
  SystemInfo info({"1.0", "ignored", "com.example.game", "Slide Paint"}, shim, localization,
                  {[] { return std::string("machine"); }, [] { return std::string("Laptop"); }, [&] { return online; }});

  EXPECT_EQ(info.AppVersion(), "1.0 (12)");  // the build number is the shim's
  EXPECT_EQ(info.Platform(), "Linux 6.1 x86_64");
  EXPECT_EQ(info.BundleId(), "com.example.game");
  EXPECT_EQ(info.AppName(), "Slide Paint");
  EXPECT_EQ(info.VendorId(), "machine");
  EXPECT_EQ(info.DeviceType(), "Laptop");
  EXPECT_EQ(info.Region(), "US");
  EXPECT_TRUE(info.IsVibroAllowed());
  EXPECT_TRUE(info.HasInternetConnection());
  online = false;
  EXPECT_FALSE(info.HasInternetConnection());

  EXPECT_EQ(info.Culture(), "en");
  // Culture gives the full code and Language just its first part. Both must follow the new
  // selection without info being rebuilt.
  localization.SetSelectedLocale("pt-BR");
  EXPECT_EQ(info.Culture(), "pt-BR");
  EXPECT_EQ(info.Language(), "pt");

  EXPECT_EQ(info.Idfa(), "");
  info.SetIdfa("");
  EXPECT_EQ(info.Idfa(), "");
  info.SetIdfa("abc");
  EXPECT_EQ(info.Idfa(), "abc");
}

TEST(SystemInfoTest, DesktopShimCarriesTheBuildNumberAndPackedFolder) {
  const AppIdentity identity{"2.1.0", "57", "com.example.game", "Slide Paint"};
  // The build number goes from the identity through these settings into the shim, and AppVersion
  // reads it back from there.
  const Native::DesktopShim::Settings settings = DesktopShimSettings(identity, "/opt/game/assets");
  EXPECT_EQ(settings.assetsDirectory, std::filesystem::path("/opt/game/assets"));
  engine::LocalizationSettings localization;
  SystemInfo info(identity, std::make_shared<Native::DesktopShim>(settings), localization);
  EXPECT_EQ(info.AppVersion(), "2.1.0 (57)");
  // The system's name depends on the machine running the test, so it is compared with the answer
  // of another shim with the same settings.
  EXPECT_EQ(info.Platform(), Native::DesktopShim(settings).OperatingSystem());

  // A build without a number keeps the shim's own answer.
  EXPECT_EQ(DesktopShimSettings({"2.1.0", "", "", ""}, "assets").buildNumber, "unknown");
}

class AppDirectoriesTest : public ::testing::Test {
 protected:
  engine::testing::TempDirectory dir{"app-directories"};
  std::filesystem::path root = dir.Path();
  std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scopedLog{log};
  NiceMock<Native::MockNativeShim> shim;
};

TEST_F(AppDirectoriesTest, CreatesOnlyStoredGames) {
  ON_CALL(shim, DirectoryPath(Native::Directory::ApplicationSupport)).WillByDefault(Return((root / "support").string()));
  // Construction itself makes support and StoredGames. The cache path is just reported, and its
  // folder must not exist yet.
  AppDirectories directories(shim, root / "streaming");
  EXPECT_EQ(directories.StoredGamesFilePath(), (root / "support" / "StoredGames").string());
  EXPECT_EQ(directories.RemoteContentCacheDirectoryPath(), (root / "support" / "CachedResponses").string());
  EXPECT_EQ(directories.RemoteConfigDirectoryPath(), (root / "streaming" / "Config").string());
  EXPECT_TRUE(std::filesystem::is_directory(directories.StoredGamesFilePath()));
  EXPECT_FALSE(std::filesystem::exists(directories.RemoteContentCacheDirectoryPath()));
  // The first to make the data folder makes it the player's alone.
  for (const auto& made : {root / "support", root / "support" / "StoredGames"}) {
    EXPECT_EQ(std::filesystem::status(made).permissions(), std::filesystem::perms::owner_all) << made;
  }

  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before the second construction.
  std::ofstream(root / "support" / "StoredGames" / "keep.txt") << "x";
  AppDirectories second(shim, root / "streaming");  // a second launch keeps what is there
  EXPECT_TRUE(std::filesystem::exists(root / "support" / "StoredGames" / "keep.txt"));
  EXPECT_TRUE(log->Entries().empty());
}

TEST_F(AppDirectoriesTest, CreationFailureIsLoggedAndTheServiceStillWorks) {
  std::filesystem::create_directories(root);
  // A plain file named support makes it impossible to create support/StoredGames beneath it. The
  // path is still returned, and the failure goes to the log.
  std::ofstream(root / "support") << "a file where a directory should be";
  ON_CALL(shim, DirectoryPath(Native::Directory::ApplicationSupport)).WillByDefault(Return((root / "support").string()));
  AppDirectories directories(shim, root);
  EXPECT_EQ(directories.StoredGamesFilePath(), (root / "support" / "StoredGames").string());
  EXPECT_TRUE(log->Contains("AppDirectories: cannot create", engine::LogLevel::Error));
}

TEST_F(AppDirectoriesTest, MissingBridgeDirectoryFallsBackToAWritablePlace) {
  // The shim can decline in two ways, with no value or with an empty string, and both must lead to
  // a usable fallback and a warning.
  for (const std::optional<std::string>& answer : {std::optional<std::string>(), std::optional<std::string>("")}) {
    log->Clear();
    // The newest ON_CALL takes precedence in gMock, so each pass replaces the answer of the one
    // before.
    ON_CALL(shim, DirectoryPath(Native::Directory::ApplicationSupport)).WillByDefault(Return(answer));
    AppDirectories directories(shim, root);
    EXPECT_FALSE(directories.PersistentDataPath().empty());
    EXPECT_TRUE(std::filesystem::is_directory(directories.StoredGamesFilePath()));
    EXPECT_TRUE(log->Contains("gave no application-support directory", engine::LogLevel::Warning));
  }
}

}  // namespace
}  // namespace BW::Core
