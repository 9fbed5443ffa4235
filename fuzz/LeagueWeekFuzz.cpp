// The league's stored records as a damaged or hand-edited store hands them back: any text under
// "RATING_DATA", "RATING_RESULTS_DATA" and "RATING_LAST_PROGRESS_DATA". The league must start,
// sort, count stars and levels and close the week without failing; what it restores must be in
// range (a league of the six, eight day counts, no negative score), and a restored week must
// store and load back without needing another repair.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "core/SaveKeys.h"
#include "rating/RatingTestSupport.h"

namespace {

using BW::Core::RatingSaveKeys;
using BW::Fuzz::Require;
using namespace BW::Rating;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const BW::Fuzz::QuietLog quiet;
  static const bool zone = [] {
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    return true;
  }();
  (void)zone;
  static const RatingSettingsBundle settings = Testing::ShippedSettings();
  FuzzedDataProvider input(data, size);
  auto prefs = std::make_shared<engine::MemoryPreferences>();
  {
    BW::Core::PrefsSaveService save(prefs);
    save.Save(RatingSaveKeys::RATING_RESULTS_DATA, input.ConsumeRandomLengthString(256));
    save.Save(RatingSaveKeys::RATING_LAST_PROGRESS_DATA, input.ConsumeRandomLengthString(512));
    save.Save(RatingSaveKeys::RATING_DATA, input.ConsumeRemainingBytesAsString());
  }
  Testing::SetClock clock;
  clock.now = Testing::Local(2026, 12, 20, 23, 59, 58);
  Testing::RatingRun run(prefs, clock, true, 1, settings);
  run.orvik().Init();
  const RatingProgressModel player = run.model().PlayerRatingModel();
  Require(LeagueIds::IsKnown(player.LeagueId), "a restored league outside the six");
  Require(player.Score >= 0, "a restored negative score");
  Require(run.model().PlayerLevelsPerDayData().size() == 8, "a restored day array that is not 8 long");

  const BotRatingSaveModel stored = run.store.LoadJson<BotRatingSaveModel>(RatingSaveKeys::RATING_DATA);
  run.model().SaveData();
  const BotRatingSaveModel again = run.store.LoadJson<BotRatingSaveModel>(RatingSaveKeys::RATING_DATA);
  Require(again.repairs.empty(), "a week the league stored needs a repair to load");
  (void)stored;

  run.orvik().AddPlayerScore(2147483000, true);
  run.orvik().NotifyLevelCompleted();
  run.Run(clock, 3);  // past Monday 00:00: the week closes
  engine::Task<> flow = run.orvik().ProcessOnStart();
  while (!run.popups.open.empty()) run.popups.Close();
  Require(run.model().LeagueEndDate() > clock.now, "the new week does not end after now");
  return 0;
}
