#pragma once

#include <array>
#include <memory>

#include "core/localization/LocalizationKeys.h"
#include "engine/localization/LocalizedString.h"

namespace BW::Core {

// One shared reference per catalogue entry, made together on first use and bound to the shared
// localisation settings. They are shared on purpose: arguments set on one (the league-end share of
// best players, say) stay on it for every text bound to it.
class LocalizedStrings {
 public:
  using Reference = std::shared_ptr<engine::LocalizedString>;

  // Every reference, in catalogue order.
  static const std::array<Reference, LocalizationEntryCount>& All();

  static const Reference& LevelNumber() { return All()[0]; }
  static const Reference& ShopBallTab() { return All()[1]; }
  static const Reference& ShopPaintTab() { return All()[2]; }
  static const Reference& ShopFieldTab() { return All()[3]; }
  static const Reference& ApplyButton() { return All()[4]; }
  static const Reference& ShopAddCoinsButton() { return All()[5]; }
  static const Reference& HudAddCoinsBubble() { return All()[6]; }
  static const Reference& ShopLvlsCountSuffix() { return All()[7]; }
  static const Reference& ShopAdsCountSuffix() { return All()[8]; }
  static const Reference& ShopAlertLevels() { return All()[9]; }
  static const Reference& ShopAlertKeys() { return All()[10]; }
  static const Reference& Safe() { return All()[11]; }
  static const Reference& SafeAwardsTitle() { return All()[12]; }
  static const Reference& SafeNewSkin() { return All()[13]; }
  static const Reference& SafeLocksDescription() { return All()[14]; }
  static const Reference& SafeContinueButton() { return All()[15]; }
  static const Reference& FinishButton() { return All()[16]; }
  static const Reference& RewardMultiplierTitle() { return All()[17]; }
  static const Reference& RewardMultiplierMultiplyButton() { return All()[18]; }
  static const Reference& ContinueButton() { return All()[19]; }
  static const Reference& ContentBarTitle() { return All()[20]; }
  static const Reference& ContentBarCongrats() { return All()[21]; }
  static const Reference& SettingsTitle() { return All()[22]; }
  static const Reference& SettingsSound() { return All()[23]; }
  static const Reference& SettingsVibro() { return All()[24]; }
  static const Reference& SettingsPrivacy() { return All()[25]; }
  static const Reference& SettingsTerms() { return All()[26]; }
  static const Reference& ShopNewSkinTip() { return All()[27]; }
  static const Reference& RateUsTitle() { return All()[28]; }
  static const Reference& RateUsDescription() { return All()[29]; }
  static const Reference& RateSadTitle() { return All()[30]; }
  static const Reference& RateSadDescription() { return All()[31]; }
  static const Reference& OkButton() { return All()[32]; }
  static const Reference& PopupAdsVideoComingSoon() { return All()[33]; }
  static const Reference& PopupAdsVideoNotAvailable() { return All()[34]; }
  static const Reference& PopupAdsWatchFullVideo() { return All()[35]; }
  static const Reference& PopupCheckInternetConnection() { return All()[36]; }
  static const Reference& TermsTitle() { return All()[37]; }
  static const Reference& TermsAccept() { return All()[38]; }
  static const Reference& TermsDescription() { return All()[39]; }
  static const Reference& LabelBonus() { return All()[40]; }
  static const Reference& LabelHard() { return All()[41]; }
  static const Reference& SkipButton() { return All()[42]; }
  static const Reference& RatingTitle() { return All()[43]; }
  static const Reference& TimerDaysHours() { return All()[44]; }
  static const Reference& TimerHoursMinutes() { return All()[45]; }
  static const Reference& TimerMinutesSeconds() { return All()[46]; }
  static const Reference& TimerSeconds() { return All()[47]; }
  static const Reference& LeagueSapphire() { return All()[48]; }
  static const Reference& LeagueAmethyst() { return All()[49]; }
  static const Reference& LeaguePurple() { return All()[50]; }
  static const Reference& LeagueCoral() { return All()[51]; }
  static const Reference& LeagueJade() { return All()[52]; }
  static const Reference& LeagueDiamond() { return All()[53]; }
  static const Reference& RatingZoneUp() { return All()[54]; }
  static const Reference& RatingZoneDown() { return All()[55]; }
  static const Reference& RatingPlayerUpZone() { return All()[56]; }
  static const Reference& RatingPlayerDownZone() { return All()[57]; }
  static const Reference& TapToContinue() { return All()[58]; }
  static const Reference& RatingOverTitle() { return All()[59]; }
  static const Reference& LeagueEndBestPlayers() { return All()[60]; }
  static const Reference& LeagueEndUnchanged() { return All()[61]; }
  static const Reference& EditNameDescription() { return All()[62]; }
  static const Reference& EditNameSaveButton() { return All()[63]; }
  static const Reference& EditNameErrorLatinOnly() { return All()[64]; }
  static const Reference& EditNameErrorMinLength() { return All()[65]; }
  static const Reference& EditNameErrorMaxLength() { return All()[66]; }
  static const Reference& RatingInfoText1() { return All()[67]; }
  static const Reference& RatingInfoText2() { return All()[68]; }
  static const Reference& RatingInfoText3() { return All()[69]; }
  static const Reference& RatingInfoText4() { return All()[70]; }
  static const Reference& GetReward() { return All()[71]; }
};

}  // namespace BW::Core
