/*
 * Gives league tests control over everything that would otherwise vary: zone, clock, log, random
 * source, seed, wallets and popups. RatingRun ties them together by passing pointers and callbacks
 * to its own members into a RatingSystem, so a test acts by changing those members and then
 * stepping the loop. Run moves the test clock, the system seconds and the loop together, and
 * stepping the loop directly leaves both clocks where they are. The zone and the log sink are
 * process-wide and are put back by destructors.
 */
#pragma once
// For the league's tests: a pinned time zone, a clock the test sets, and the whole league built
// over an in-memory (or file) store, a stepped frame loop, fake wallets and popups that stay open
// until the test closes them.

#include <cstdlib>
#include <deque>
#include <functional>
#include <string_view>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/PrefsSaveService.h"
#include "economy/FakeWalletService.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/random/ScriptedRandom.h"
#include "rating/RatingInstaller.h"

namespace BW::Rating::Testing {

// Pins the process's local zone with a POSIX rule and restores it after.
class PinnedTimeZone {
 public:
  // The old value is copied into a string first, because setenv may invalidate the pointer getenv
  // returned. tzset then makes the C library take up the new rule.
  explicit PinnedTimeZone(const char* zone) {
    if (const char* previous = std::getenv("TZ")) previous_ = previous;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~PinnedTimeZone() {
    // An unset TZ and an empty one are different settings, so the variable is removed again if it
    // did not exist before.
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> previous_;
};

// All three readings come from the one field, so they cannot disagree. Time stands still until a
// test changes now.
class SetClock final : public Utilities::ITimeSource {
 public:
  engine::DateTime now;
  engine::DateTime Now() const override { return now; }
  engine::DateTime Today() const override { return now.Date(); }
  engine::DateTime UtcNow() const override { return now.ToUniversalTime(); }
};

// Local time in the pinned zone.
inline engine::DateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  // The Local kind is what makes UtcNow and the stored offset follow the pinned zone.
  return engine::DateTime(y, mo, d, h, mi, s, engine::DateTimeKind::Local);
}

// The engine console while it lives.
class CapturedLog {
 public:
  // sink_ is declared before previous_ and so exists when it is installed; SetLogSink returns the
  // sink it replaced, which the destructor puts back. Nested captures have to end in reverse order
  // for that to work.
  CapturedLog() : sink_(std::make_shared<engine::CapturingLogSink>()), previous_(engine::SetLogSink(sink_)) {}
  ~CapturedLog() { engine::SetLogSink(previous_); }
  std::string Text() const {
    std::string text;
    for (const auto& entry : sink_->Entries()) text += entry.message + "\n";
    return text;
  }

 private:
  std::shared_ptr<engine::CapturingLogSink> sink_;
  std::shared_ptr<engine::ILogSink> previous_;
};

// Forwards to a store and tells `onWrite` the key of every write (after it is committed).
class WriteWatchingSave final : public Core::ISaveService {
 public:
  explicit WriteWatchingSave(Core::ISaveService& inner) : inner_(inner) {}
  using ISaveService::Save;
  // May be left unset. It runs inside the write call, so a test can use it to look at the store
  // between two writes of one operation.
  std::function<void(std::string_view key)> onWrite;

  bool Save(std::string_view k, int v) override { return Wrote(k, inner_.Save(k, v)); }
  bool Save(std::string_view k, float v) override { return Wrote(k, inner_.Save(k, v)); }
  bool Save(std::string_view k, std::string_view v) override { return Wrote(k, inner_.Save(k, v)); }
  bool Save(std::string_view k, const engine::DateTime& v) override { return Wrote(k, inner_.Save(k, v)); }
  bool Save(std::string_view k, bool v) override { return Wrote(k, inner_.Save(k, v)); }
  bool SaveAtLeast(std::string_view k, int v) override { return Wrote(k, inner_.SaveAtLeast(k, v)); }
  std::string SaveProblem() const override { return inner_.SaveProblem(); }
  bool LoadBool(std::string_view k, bool d) const override { return inner_.LoadBool(k, d); }
  int LoadInt(std::string_view k, int d) const override { return inner_.LoadInt(k, d); }
  float LoadFloat(std::string_view k, float d) const override { return inner_.LoadFloat(k, d); }
  std::string LoadString(std::string_view k, std::string_view d) const override { return inner_.LoadString(k, d); }
  engine::DateTime LoadDateTime(std::string_view k, const engine::DateTime& d) const override {
    return inner_.LoadDateTime(k, d);
  }
  engine::DateTime LoadAndSaveDefaultDateTime(std::string_view k, const engine::DateTime& d) override {
    return inner_.LoadAndSaveDefaultDateTime(k, d);
  }
  bool HasKey(std::string_view k) const override { return inner_.HasKey(k); }
  bool RemoveKey(std::string_view k) override { return Wrote(k, inner_.RemoveKey(k)); }
  bool ClearAllPrefs() override { return Wrote("", inner_.ClearAllPrefs()); }
  bool SaveIfNew(std::string_view k, int v) override { return Wrote(k, inner_.SaveIfNew(k, v)); }

 private:
  // The inner write is an argument of this call and is therefore finished before the callback
  // runs. The callback is told of failed writes too, and the result is passed on unchanged.
  bool Wrote(std::string_view key, bool ok) {
    if (onWrite) onWrite(key);
    return ok;
  }
  // Held by reference, so the wrapped store has to outlive this object.
  Core::ISaveService& inner_;
};

// Popups opened by name; each stays open until Close().
struct FakePopups {
  std::vector<std::string> opened;
  // The popups still waiting, oldest first, while opened keeps every name ever requested.
  std::deque<engine::TaskCompletionSource<>> open;
  // The returned function captures this, so the FakePopups must stay at its address for as long as
  // the opener is in use.
  OrvikRatingService::PopupOpener Opener() {
    return [this](std::string name) {
      opened.push_back(std::move(name));
      open.emplace_back();
      return open.back().Task();
    };
  }
  // Closes the oldest popup and needs at least one to be open. The entry leaves the queue before
  // its task completes, so a flow that resumes and opens the next popup finds the queue already up
  // to date.
  void Close() {
    auto popup = open.front();
    open.pop_front();
    popup.TrySetResult();
  }
};

// Fixed numbers that do not depend on the settings files; only the estimator type varies by test.
inline BotsConfig TestBotsConfig(ProgressEstimatorType type = ProgressEstimatorType::HyperbolicWithLinearEnding) {
  BotsConfig c;
  c.MinLevelsForDay = {6, 8, 10, 12, 14, 16};
  c.AdditionalFirstBotScoresForFirstLaunch = 10;
  c.MaxAdsStars = 1.5f;
  c.FastestBotAvgStars = 3.0f;
  c.SlowestBotAvgStars = 0.4f;
  c.EstimatorType = type;
  return c;
}

// Reads the real settings directory, so a change to the shipped files reaches every test that uses
// them.
inline RatingSettingsBundle ShippedSettings() {
  return RatingSettingsBundle::Load(std::filesystem::path(BW_ASSETS_DIR) / "settings");
}

// One run of the game's league over a store that outlives it (a restart is a new RatingRun over
// the same preferences).
struct RatingRun {
  // The clock belongs to the caller and must outlive the run. Passing the wallets of an earlier
  // run carries balances over a restart; otherwise both start at 0.
  RatingRun(std::shared_ptr<engine::IPreferences> prefs, SetClock& clock, bool enabled = true,
            std::int32_t seed = 1234, std::optional<RatingSettingsBundle> settings = std::nullopt,
            std::shared_ptr<Economy::FakeWalletService> walletService = nullptr)
      : store(std::move(prefs)), save(store), wallets(walletService ? walletService : MakeWallets()) {
    RatingSystemArgs args;
    args.save = &save;
    args.time = &clock;
    args.loop = &loop;
    args.wallets = wallets;
    args.random = &random;
    args.ratingEnabled = enabled;
    args.popups = popups.Opener();
    args.setUserProperty = [this](std::string_view name, std::string_view value) {
      // The views may not outlive the call, so name and value are copied into strings.
      properties.emplace_back(std::string(name), std::string(value));
    };
    args.avatars = {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7"};
    // Read at each call, so a test can change ball, or systemSeconds below, after the league is
    // built.
    args.currentBallIndex = [this] { return ball; };
    // Every request for a seed gets the same number, which keeps the bots repeatable from run to
    // run.
    args.seeds = [seed] { return seed; };
    args.systemClock = [this] { return systemSeconds; };
    system = std::make_unique<RatingSystem>(settings ? std::move(*settings) : ShippedSettings(), args);
  }
  // Both wallets are created with a zero balance, so a test can read a gift straight from the
  // count.
  static std::shared_ptr<Economy::FakeWalletService> MakeWallets() {
    auto w = std::make_shared<Economy::FakeWalletService>();
    w->Put("coins", 0);
    w->Put("direction_hint", 0);
    return w;
  }
  // Steps the loop by whole seconds of unscaled time, moving the clock with it.
  void Run(SetClock& clock, int seconds) {
    for (int i = 0; i < seconds; ++i) {
      // Both clocks move before the step, so code resumed by the loop already sees the new second.
      // One step per second also lets waits that end inside the span resume at their own time.
      clock.now = clock.now.AddSeconds(1);
      systemSeconds += 1;
      loop.Step(1.0);
    }
  }
  BotRatingModel& model() { return system->Model; }
  OrvikRatingService& orvik() { return system->Orvik; }
  BotRatingService& rating() { return system->Rating; }

  engine::FrameLoop loop;
  Core::PrefsSaveService store;
  // Built from store, and members are initialised in declaration order, so it has to stay below
  // store.
  WriteWatchingSave save;
  std::shared_ptr<Economy::FakeWalletService> wallets;
  engine::ScriptedRandom random;
  FakePopups popups;
  std::vector<std::pair<std::string, std::string>> properties;
  std::int32_t ball = 2;
  double systemSeconds = 100;
  // Declared last so it is destroyed first, while the loop, save, random source and popups it
  // points to are still alive.
  std::unique_ptr<RatingSystem> system;
};

}  // namespace BW::Rating::Testing
