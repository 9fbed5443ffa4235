/*
 * Checks the desktop shim against real files in a temporary directory and real threads. The
 * fixture writes one packed file and one loose file and captures the log; each test then builds
 * its own shim, mostly through With, which changes only the settings that matter to it.
 */
#include "native/DesktopShim.h"

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/testing/TempDirectory.h"

namespace BW::Native {
namespace {

template <class Edit>
DesktopShim::Settings With(Edit edit) {
  DesktopShim::Settings settings;
  edit(settings);
  return settings;
}

// Members are initialised in declaration order before the constructor body runs: root needs dir,
// scopedLog needs log, and the body can already write below root.
class DesktopShimTest : public ::testing::Test {
 protected:
  DesktopShimTest() {
    std::filesystem::create_directories(root / "assets");
    std::ofstream(root / "assets" / "remote_config_defaults.json") << R"({"a":1})";
    std::ofstream(root / "loose.txt") << "loose";
  }
  engine::testing::TempDirectory dir{"desktop-shim"};
  std::filesystem::path root = dir.Path();
  std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scopedLog{log};
};

TEST_F(DesktopShimTest, FixedAnswersOfANonPhoneDevice) {
  DesktopShim shim(With([](DesktopShim::Settings& s) { s.buildNumber = "57"; }));
  EXPECT_EQ(shim.ApplicationBuildNumber(), "57");
  EXPECT_EQ(shim.DevicePlatform(), "Desktop");
  EXPECT_EQ(shim.SdkVersion(), 1);
  EXPECT_EQ(shim.LocaleCurrentRegionCode(), "US");
  EXPECT_EQ(shim.LocalePreferredLanguage(), "en");
  EXPECT_EQ(shim.NetworkAcceptLanguages(), "en-US;q=1");
  EXPECT_EQ(shim.VendorIdentifier(), "00000000-0000-0000-0000-000000000000");
  EXPECT_FALSE(shim.TimeZoneId());
  EXPECT_FALSE(shim.RawAndroidId());
  EXPECT_FALSE(shim.OperatingSystem().empty());
  EXPECT_TRUE(shim.CanOpenURL("bw://menu"));
  EXPECT_FALSE(shim.AttachCurrentThread());
  EXPECT_EQ(shim.ScreenScaleFactor(), 1.0f);
}

TEST_F(DesktopShimTest, DirectoriesComeFromSettingsAndUnknownOnesAreNone) {
  DesktopShim shim(With([&](DesktopShim::Settings& s) {
    s.applicationSupportDirectory = root / "data";
    s.cacheDirectory = root / "cache";
  }));
  EXPECT_EQ(shim.DirectoryPath(Directory::ApplicationSupport), (root / "data").string());
  EXPECT_EQ(shim.DirectoryPath(Directory::Cache), (root / "cache").string());
  // Only 0 and 1 are named directories; the cast gives a value that no case of the switch handles.
  EXPECT_FALSE(shim.DirectoryPath(static_cast<Directory>(2)));
}

TEST_F(DesktopShimTest, PackedFilesAreFoundByTheirPathInsideThePackage) {
  DesktopShim shim(With([&](DesktopShim::Settings& s) { s.assetsDirectory = root / "assets"; }));
  // Everything up to and including "!/assets/" is dropped, leaving the name of the file in the
  // assets folder.
  EXPECT_EQ(shim.AssetsFileContent("jar:file:///data/app/base.apk!/assets/remote_config_defaults.json"),
            R"({"a":1})");
  EXPECT_EQ(shim.AssetsFileContent((root / "loose.txt").string()), "loose");
  // A path that is a regular file and also names a packed file is read as the regular file.
  std::filesystem::create_directories(root / "unpacked!" / "assets");
  // This path contains "!/assets/" too, so cutting it would lead to the packed file of the same
  // name. The contents tell them apart: "regular file" has 12 bytes, the packed {"a":1} has 7.
  std::ofstream(root / "unpacked!" / "assets" / "remote_config_defaults.json") << "regular file";
  EXPECT_EQ(shim.AssetsFileContent((root / "unpacked!" / "assets" / "remote_config_defaults.json").string()), "regular file");
  EXPECT_EQ(shim.AssetsFileBytes((root / "unpacked!" / "assets" / "remote_config_defaults.json").string())->size(), 12u);
  const auto bytes = shim.AssetsFileBytes("remote_config_defaults.json");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 7u);

  EXPECT_FALSE(shim.AssetsFileContent("x!/assets/missing.json"));
  EXPECT_TRUE(log->Contains("packed file not found: missing.json", engine::LogLevel::Error));
  // The cut is made at the first marker only; a later one stays part of the name.
  EXPECT_EQ(DesktopShim::PackedName("a!/assets/b!/assets/c"), "b!/assets/c");
}

TEST_F(DesktopShimTest, AdvertisingIdAnswersFromAnotherThread) {
  DesktopShim shim(With([](DesktopShim::Settings& s) { s.advertisingId = "ad-id"; }));
  std::mutex mutex;
  std::condition_variable done;
  // The outer optional says whether the answer came, the inner one whether it holds an id, so "no
  // answer yet" and "no id" stay distinct.
  std::optional<std::optional<std::string>> answer;
  std::thread::id answeredOn;
  shim.AdvertisingIdentifierAsync([&](std::optional<std::string> id) {
    const std::lock_guard lock(mutex);
    answer = std::move(id);
    answeredOn = std::this_thread::get_id();
    done.notify_all();
  });
  std::unique_lock lock(mutex);
  // The predicate is checked before waiting, so an answer given before this point is not missed.
  // Ten seconds is only a limit for failure.
  ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(10), [&] { return answer.has_value(); }));
  EXPECT_EQ(*answer, "ad-id");
  EXPECT_NE(answeredOn, std::this_thread::get_id());
}

TEST_F(DesktopShimTest, AnAnswerMayAskAgainWhileTheShimGoesAway) {
  // Declared outside the block because the answers still count while the shim is being destroyed.
  std::atomic<int> answers{0};
  {
    DesktopShim shim(DesktopShim::Settings{});
    shim.AdvertisingIdentifierAsync([&](std::optional<std::string>) {
      ++answers;
      // Runs on the worker thread, possibly while the destructor is already joining it. The
      // request needs the workers lock, so this would hang if the join were made with that lock
      // held.
      shim.AdvertisingIdentifierAsync([&](std::optional<std::string> id) {
        EXPECT_FALSE(id);  // no advertising id configured
        ++answers;
      });
    });
  }  // the destructor waits for both answers
  // A count of 1 would mean the destructor joined a single round and missed the request made by
  // the first answer.
  EXPECT_EQ(answers.load(), 2);
}

}  // namespace
}  // namespace BW::Native
