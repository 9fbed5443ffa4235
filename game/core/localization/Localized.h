#pragma once

#include <string>
#include <vector>

#include "engine/localization/CompositeFormat.h"

namespace BW::Core {

// The current text of each catalogue entry. Every call reads through a fresh reference, so nothing
// set on the shared LocalizedStrings leaks in; formatted entries take their arguments here.
class Localized {
 public:
  using Arguments = std::vector<engine::FormatArgument>;

  // The entry at a catalogue index, formatted with the arguments.
  static std::string Get(std::size_t catalogueIndex, const Arguments& arguments = {});

  static std::string LevelNumber(const Arguments& arguments) { return Get(0, arguments); }
  static std::string ShopBallTab() { return Get(1); }
  static std::string ShopPaintTab() { return Get(2); }
  static std::string ShopFieldTab() { return Get(3); }
  static std::string ApplyButton() { return Get(4); }
  static std::string ShopAddCoinsButton(const Arguments& arguments) { return Get(5, arguments); }
  static std::string HudAddCoinsBubble() { return Get(6); }
  static std::string ShopLvlsCountSuffix(const Arguments& arguments) { return Get(7, arguments); }
  static std::string ShopAdsCountSuffix(const Arguments& arguments) { return Get(8, arguments); }
  static std::string ShopAlertLevels(const Arguments& arguments) { return Get(9, arguments); }
  static std::string ShopAlertKeys() { return Get(10); }
  static std::string Safe() { return Get(11); }
  static std::string SafeAwardsTitle() { return Get(12); }
  static std::string SafeNewSkin() { return Get(13); }
  static std::string SafeLocksDescription() { return Get(14); }
  static std::string SafeContinueButton() { return Get(15); }
  static std::string FinishButton() { return Get(16); }
  static std::string RewardMultiplierTitle() { return Get(17); }
  static std::string RewardMultiplierMultiplyButton() { return Get(18); }
  static std::string ContinueButton() { return Get(19); }
  static std::string ContentBarTitle() { return Get(20); }
  static std::string ContentBarCongrats() { return Get(21); }
  static std::string SettingsTitle() { return Get(22); }
  static std::string SettingsSound() { return Get(23); }
  static std::string SettingsVibro() { return Get(24); }
  static std::string SettingsPrivacy() { return Get(25); }
  static std::string SettingsTerms() { return Get(26); }
  static std::string ShopNewSkinTip() { return Get(27); }
  static std::string RateUsTitle() { return Get(28); }
  static std::string RateUsDescription() { return Get(29); }
  static std::string RateSadTitle() { return Get(30); }
  static std::string RateSadDescription() { return Get(31); }
  static std::string OkButton() { return Get(32); }
  static std::string PopupAdsVideoComingSoon() { return Get(33); }
  static std::string PopupAdsVideoNotAvailable() { return Get(34); }
  static std::string PopupAdsWatchFullVideo() { return Get(35); }
  static std::string PopupCheckInternetConnection() { return Get(36); }
  static std::string TermsTitle() { return Get(37); }
  static std::string TermsAccept() { return Get(38); }
  static std::string TermsDescription() { return Get(39); }
  static std::string LabelBonus() { return Get(40); }
  static std::string LabelHard() { return Get(41); }
  static std::string SkipButton() { return Get(42); }
  static std::string RatingTitle() { return Get(43); }
  static std::string TimerDaysHours(const Arguments& arguments) { return Get(44, arguments); }
  static std::string TimerHoursMinutes(const Arguments& arguments) { return Get(45, arguments); }
  static std::string TimerMinutesSeconds(const Arguments& arguments) { return Get(46, arguments); }
  static std::string TimerSeconds(const Arguments& arguments) { return Get(47, arguments); }
  static std::string LeagueSapphire() { return Get(48); }
  static std::string LeagueAmethyst() { return Get(49); }
  static std::string LeaguePurple() { return Get(50); }
  static std::string LeagueCoral() { return Get(51); }
  static std::string LeagueJade() { return Get(52); }
  static std::string LeagueDiamond() { return Get(53); }
  static std::string RatingZoneUp() { return Get(54); }
  static std::string RatingZoneDown() { return Get(55); }
  static std::string RatingPlayerUpZone() { return Get(56); }
  static std::string RatingPlayerDownZone() { return Get(57); }
  static std::string TapToContinue() { return Get(58); }
  static std::string RatingOverTitle() { return Get(59); }
  static std::string LeagueEndBestPlayers(const Arguments& arguments) { return Get(60, arguments); }
  static std::string LeagueEndUnchanged() { return Get(61); }
  static std::string EditNameDescription() { return Get(62); }
  static std::string EditNameSaveButton() { return Get(63); }
  static std::string EditNameErrorLatinOnly() { return Get(64); }
  static std::string EditNameErrorMinLength() { return Get(65); }
  static std::string EditNameErrorMaxLength() { return Get(66); }
  static std::string RatingInfoText1() { return Get(67); }
  static std::string RatingInfoText2() { return Get(68); }
  static std::string RatingInfoText3() { return Get(69); }
  static std::string RatingInfoText4() { return Get(70); }
  static std::string GetReward() { return Get(71); }
};

}  // namespace BW::Core
