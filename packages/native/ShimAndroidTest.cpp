/*
 * Checks the Android shim against a scripted bridge that returns preset answers and records each
 * call by name and argument. The tests go through tables of cases: they set the bridge's answers,
 * ask the shim, then compare the result, the recorded calls and, for packed files, the captured
 * log. The advertising id is answered on a second thread, so that test has to wait for the thread
 * before it looks at what the callback received.
 */
#include "native/ShimAndroid.h"

#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/testing/TempDirectory.h"

namespace BW::Native {
namespace {

// The phone side as a script: fixed answers, and a record of every method the shim called.
class ScriptedBridge final : public IAndroidBridge {
 public:
  int version = 4521;
  int sdk = 33;
  bool tablet = false;
  bool tv = false;
  std::optional<std::string> region = "DE", language = "de", acceptLanguages = "de-DE;q=1", zone = "Europe/Berlin",
                             androidId = "a1b2", cache = "/data/cache", support = "/data/files";
  std::optional<std::string> content;
  BridgeBytes bytes;
  BridgeValue adId;
  std::vector<std::string> calls;
  // Written on the answering thread just before the listener is called; read it only after
  // WaitForAnswer.
  std::thread::id answeredOn;

  ~ScriptedBridge() override {
    // Destroying a std::thread that is still joinable ends the process, so a test that never
    // waited is joined here.
    if (answering_.joinable()) answering_.join();
  }
  // The comma operator records the call first and then yields the preset answer; the other methods
  // use the same form.
  int versionCode() override { return Called("versionCode"), version; }
  int sdkVersion() override { return Called("sdkVersion"), sdk; }
  bool isTablet() override { return Called("isTablet"), tablet; }
  bool isTV() override { return Called("isTV"), tv; }
  bool canOpenUrl(const std::string& url) override { return Called("canOpenUrl " + url), true; }
  std::optional<std::string> regionCode() override { return Called("regionCode"), region; }
  std::optional<std::string> preferredLanguage() override { return Called("preferredLanguage"), language; }
  std::optional<std::string> networkAcceptLanguages() override { return Called("networkAcceptLanguages"), acceptLanguages; }
  std::optional<std::string> timeZone() override { return Called("timeZone"), zone; }
  std::optional<std::string> getAndroidId() override { return Called("getAndroidId"), androidId; }
  std::optional<std::string> cacheDirectory() override { return Called("cacheDirectory"), cache; }
  std::optional<std::string> applicationSupportDirectory() override {
    return Called("applicationSupportDirectory"), support;
  }
  std::optional<std::string> assetsFileContent(const std::string& name) override {
    return Called("assetsFileContent " + name), content;
  }
  BridgeBytes assetsFileBytes(const std::string& name) override { return Called("assetsFileBytes " + name), bytes; }
  // Answers later, on a thread of its own, as the phone does.
  void getGoogleAdId(std::shared_ptr<OnGoogleAdIdRead> listener) override {
    Called("getGoogleAdId");
    // The listener is captured by value, which keeps it alive after the shim's call has returned.
    // The previous thread must be joined before another id is asked for, since assigning over a
    // joinable std::thread terminates the process.
    answering_ = std::thread([this, listener] {
      answeredOn = std::this_thread::get_id();
      listener->onGoogleAdIdRead(adId);
    });
  }
  void WaitForAnswer() { answering_.join(); }

 private:
  void Called(std::string what) { calls.push_back(std::move(what)); }
  std::thread answering_;
};

class ShimAndroidTest : public ::testing::Test {
 protected:
  // The members are built in the order they are declared: the bridge must exist before the shim
  // that receives it, and the log sink before the scope that installs it.
  std::shared_ptr<ScriptedBridge> bridge = std::make_shared<ScriptedBridge>();
  ShimAndroid shim{bridge, "device-7"};
  std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scopedLog{log};
};

TEST_F(ShimAndroidTest, TvBeatsTabletBeatsPhone) {
  struct Case {
    bool tablet, tv;
    const char* deviceClass;
  };
  // The last case sets both flags, which shows that the TV answer wins over the tablet one.
  const Case cases[] = {{false, false, "Phone"}, {true, false, "Tablet"}, {false, true, "AndroidTV"}, {true, true, "AndroidTV"}};
  for (const auto& c : cases) {
    bridge->tablet = c.tablet;
    bridge->tv = c.tv;
    EXPECT_EQ(shim.DevicePlatform(), c.deviceClass) << c.tablet << c.tv;
  }
}

TEST_F(ShimAndroidTest, EachAnswerComesFromItsOwnBridgeCallOrFromNoCallAtAll) {
  struct Case {
    // Brings every kind of answer to optional text so that one table can hold them all: true
    // becomes "1", false "0" and the float 1 "1.000000".
    std::function<std::optional<std::string>()> ask;
    std::optional<std::string> answer;
    std::vector<std::string> calls;
  };
  // The value 2 lies outside the enumeration and must give nullopt with no bridge call. The vendor
  // id, thread and scale cases expect an empty call list too.
  const Case cases[] = {
      {[&] { return shim.ApplicationBuildNumber(); }, "4521", {"versionCode"}},
      {[&] { return shim.OperatingSystem(); }, "Android 33", {"sdkVersion"}},
      {[&] { return std::to_string(shim.SdkVersion()); }, "33", {"sdkVersion"}},
      {[&] { return shim.LocaleCurrentRegionCode(); }, "DE", {"regionCode"}},
      {[&] { return shim.LocalePreferredLanguage(); }, "de", {"preferredLanguage"}},
      {[&] { return shim.NetworkAcceptLanguages(); }, "de-DE;q=1", {"networkAcceptLanguages"}},
      {[&] { return shim.TimeZoneId(); }, "Europe/Berlin", {"timeZone"}},
      {[&] { return shim.RawAndroidId(); }, "a1b2", {"getAndroidId"}},
      {[&] { return shim.DirectoryPath(Directory::Cache); }, "/data/cache", {"cacheDirectory"}},
      {[&] { return shim.DirectoryPath(Directory::ApplicationSupport); }, "/data/files", {"applicationSupportDirectory"}},
      {[&] { return shim.DirectoryPath(static_cast<Directory>(2)); }, std::nullopt, {}},
      {[&] { return std::to_string(shim.CanOpenURL("bw://menu")); }, "1", {"canOpenUrl bw://menu"}},
      {[&] { return shim.VendorIdentifier(); }, "device-7", {}},
      {[&] { return std::to_string(shim.AttachCurrentThread()); }, "0", {}},
      {[&] { return std::to_string(shim.ScreenScaleFactor()); }, "1.000000", {}},
  };
  for (const auto& c : cases) {
    // Without this, the calls of earlier cases would still be in the list and the comparison below
    // would fail.
    bridge->calls.clear();
    const auto answer = c.ask();
    EXPECT_EQ(answer, c.answer) << answer.value_or("(none)");
    EXPECT_EQ(bridge->calls, c.calls) << answer.value_or("(none)");
  }
}

TEST_F(ShimAndroidTest, ARegularFileIsReadDirectlyAndAPackedOneIsAskedForByItsNameInThePackage) {
  engine::testing::TempDirectory dir{"shim-android"};
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // shim reads it.
  std::ofstream(dir / "remote_config_defaults.json") << R"({"local":1})";
  struct Case {
    std::string fileName;
    std::optional<std::string> packed;  // what the phone side holds under the name asked for
    std::optional<std::string> content;
    std::vector<std::string> calls;
  };
  const std::string apk = "jar:file:///data/app/base.apk";
  // In the first case the bridge also holds "{}", so getting the local text and no calls proves
  // that the disk comes first. The third has the marker twice and is cut at the first one, leaving
  // "a!/assets/b.json".
  const Case cases[] = {
      {(dir / "remote_config_defaults.json").string(), "{}", R"({"local":1})", {}},
      {apk + "!/assets/remote_config_defaults.json", "{}", "{}", {"assetsFileContent remote_config_defaults.json"}},
      {apk + "!/assets/a!/assets/b.json", "{}", "{}", {"assetsFileContent a!/assets/b.json"}},
      {"levels/1.json", "{}", "{}", {"assetsFileContent levels/1.json"}},
      {apk + "!/assets/missing.json", std::nullopt, std::nullopt, {"assetsFileContent missing.json"}},
  };
  for (const auto& c : cases) {
    bridge->calls.clear();
    bridge->content = c.packed;
    log->Clear();
    EXPECT_EQ(shim.AssetsFileContent(c.fileName), c.content) << c.fileName;
    EXPECT_EQ(bridge->calls, c.calls) << c.fileName;
    // The error must be logged exactly when no content came back, so the cases that find a file
    // also check that it is absent.
    EXPECT_EQ(log->Contains("packed file not found: missing.json", engine::LogLevel::Error), !c.content) << c.fileName;
  }
}

TEST_F(ShimAndroidTest, PackedBytesAreOnlyAByteArray) {
  using Bytes = std::vector<std::uint8_t>;
  // Zero bytes and no answer must stay apart: the empty array comes back as an empty vector, the
  // null as nullopt.
  const std::pair<BridgeBytes, std::optional<Bytes>> cases[] = {
      {Bytes{0, 255, 7}, Bytes{0, 255, 7}},
      {Bytes{}, Bytes{}},
      {std::monostate{}, std::nullopt},
      {BridgeObject{"[I@1b6d3586"}, std::nullopt},  // an int array cannot be read as bytes
  };
  for (const auto& [answer, bytes] : cases) {
    bridge->calls.clear();
    bridge->bytes = answer;
    log->Clear();
    EXPECT_EQ(shim.AssetsFileBytes("base.apk!/assets/icon.bin"), bytes);
    EXPECT_EQ(bridge->calls, std::vector<std::string>{"assetsFileBytes icon.bin"});
    EXPECT_EQ(log->Contains("packed file not found: icon.bin", engine::LogLevel::Error), !bytes);
  }
}

TEST_F(ShimAndroidTest, TheAdvertisingIdListenerTurnsEachAnswerIntoTheCallbacksValueOnThePhonesThread) {
  const std::pair<BridgeValue, std::optional<std::string>> cases[] = {
      {std::string("38400000-8cf0-11bd-b23e-10b96e40000d"), "38400000-8cf0-11bd-b23e-10b96e40000d"},
      {std::string(), ""},  // the phone's answer when it cannot read an id
      {BridgeObject{"38400000-8cf0"}, "38400000-8cf0"},
      {std::monostate{}, std::nullopt},
  };
  for (const auto& [answer, expected] : cases) {
    bridge->adId = answer;
    // The outer optional tells whether the callback ran at all, the inner one holds what it was
    // given; a null answer is thus not mistaken for a missing call.
    std::optional<std::optional<std::string>> received;
    std::thread::id calledOn;
    shim.AdvertisingIdentifierAsync([&](std::optional<std::string> id) {
      received = std::move(id);
      calledOn = std::this_thread::get_id();
    });
    // Joining makes the writes of the other thread visible here, keeps the captured locals alive
    // until the callback is done, and frees the bridge for the next case.
    bridge->WaitForAnswer();
    ASSERT_TRUE(received);
    EXPECT_EQ(*received, expected);
    EXPECT_EQ(calledOn, bridge->answeredOn);
    // Rules out an answer delivered directly on the thread that asked.
    EXPECT_NE(calledOn, std::this_thread::get_id());
  }
}

}  // namespace
}  // namespace BW::Native
