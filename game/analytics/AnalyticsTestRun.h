#pragma once
// Test support: one run of the game's analytics as the app builds it, over a data directory (the
// preferences store and the event log on disk), on a stepped frame loop, with the real game model
// of a small level. Destroying a run without closing anything is a kill. Included by tests only.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsInstaller.h"
#include "core/PrefsSaveService.h"
#include "engine/app/AppLifecycle.h"
#include "engine/core/FrameLoop.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/random/ScriptedRandom.h"
#include "gameplay/GameModel.h"
#include "gameplay/LevelText.h"
#include "gameplay/SlideDriver.h"
#include "servicemenu/DebugOptions.h"

namespace BW::Analytics::Testing {

// Three moves R, D, L paint it; R, L, R leave it unfinished.
inline const std::vector<std::string> kSnakeLevel = {"######", "#S...#", "####.#", "#....#", "######"};

struct AnalyticsRun {
  engine::FrameLoop loop;
  engine::AppLifecycle lifecycle;
  std::shared_ptr<engine::IPreferences> preferences;
  std::shared_ptr<Core::ISaveService> save;
  std::shared_ptr<AnalyticsStack> stack;
  std::shared_ptr<ServiceMenu::DebugOptions> options = std::make_shared<ServiceMenu::DebugOptions>();
  std::shared_ptr<engine::ScriptedRandom> random = std::make_shared<engine::ScriptedRandom>();
  std::unique_ptr<Gameplay::GameModel> model;
  std::unique_ptr<Gameplay::SlideDriver> driver;
  engine::ScopedConnection moveDone;

  // An empty directory keeps the preferences and the event log in memory.
  explicit AnalyticsRun(const std::filesystem::path& dataDirectory = {}, bool online = true)
      : preferences(dataDirectory.empty()
                        ? std::shared_ptr<engine::IPreferences>(std::make_shared<engine::MemoryPreferences>())
                        : std::make_shared<engine::SqlitePreferences>(dataDirectory / "preferences.sqlite")),
        save(std::make_shared<Core::PrefsSaveService>(preferences)) {
    AnalyticsPlatform platform;
    platform.dataDirectory = dataDirectory;
    platform.settingsFile = std::filesystem::path(BW_ASSETS_DIR) / "settings" / "analytics.json";
    platform.loop = &loop;
    platform.lifecycle = &lifecycle;
    platform.preferences = preferences;
    platform.saveService = save;
    platform.hasInternetConnection = [online] { return online; };
    platform.deviceId = "local-5eed";
    stack = BuildAnalytics(platform);
  }

  AnalyticsService& Service() { return *stack->service; }

  // The analytics service's records from `from` on, one line each: "name p:type=v p:type=v".
  std::vector<std::string> AnalyticsLines(std::size_t from = 0) const {
    std::vector<std::string> out;
    const auto& records = stack->log->Records();
    for (std::size_t i = from; i < records.size(); ++i) {
      if (records[i].backend != "analytics" || records[i].kind != "event") continue;
      std::string line = records[i].name;
      for (const auto& p : records[i].params) line += " " + p.name + ":" + ToString(p.type) + "=" + p.value;
      out.push_back(line);
    }
    return out;
  }

  // The boot's part: attribution start-up, consent, the analytics start, the device id property.
  void Boot(bool consent = true) {
    stack->adjust->Initialize();
    engine::Task<std::string> id = stack->adjust->GetAdjustId();
    Service().SetConsent(consent);
    Service().Initialize();
    Step();
    if (id.IsCompleted()) stack->firebaseService->SetUserProperty("adjust_id", id.Result());
  }

  // Opens the level at levelIndex and starts it as the level worker does.
  void StartLevel(int levelIndex, Gameplay::LevelMarker marker = Gameplay::LevelMarker::None,
                  const std::vector<std::string>& picture = kSnakeLevel, const std::string& id = "snake") {
    model = std::make_unique<Gameplay::GameModel>(
        Gameplay::LevelFromText(picture, id),
        Gameplay::GameModelInitData{levelIndex, Gameplay::LevelCategory::Regular, marker},
        Gameplay::GameModelServices{random, &loop, options});
    driver = std::make_unique<Gameplay::SlideDriver>(*model, loop, options);
    moveDone = model->MoveDone.Connect([this] { Service().SetMovesCount(model->State().MovesDone()); });
    model->Start();
    Service().TrackLevelStart(*model);
  }

  void Moves(const std::string& letters) {
    for (char c : letters) {
      const Gameplay::GridVector d = c == 'R'   ? Gameplay::GridVector::Right
                                     : c == 'L' ? Gameplay::GridVector::Left
                                     : c == 'U' ? Gameplay::GridVector::Up
                                                : Gameplay::GridVector::Down;
      driver->PlaySwipe(d);
    }
  }

  void Step(double dt = 1.0 / 60.0) { loop.Step(dt); }
  void Wait(double seconds) { loop.RunFor(seconds); }

  // The app goes to the background for `seconds` and comes back.
  void Background(double seconds) {
    lifecycle.SetFocus(false);
    lifecycle.SetPaused(true);
    loop.RunFor(seconds);
    lifecycle.SetPaused(false);
    lifecycle.SetFocus(true);
    Step();
  }
};

}  // namespace BW::Analytics::Testing
