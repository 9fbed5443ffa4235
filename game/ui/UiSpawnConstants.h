#pragma once
// The names screens and popups are opened by. Each equals the class name of the element's root
// component, and with the folders below gives its template path: "UI/Popups/ShopPopup".

#include <string>

namespace BW::Ui::UiSpawn {

struct UiSpawnConstants {
  static constexpr const char* PATH = "UI";
  static constexpr const char* SCREENS = "Screens";
  static constexpr const char* POPUPS = "Popups";

  // "UI/Screens/GameScreen", "UI/Popups/ShopPopup": where a template is registered.
  static std::string ScreenPath(const std::string& name) { return std::string(PATH) + "/" + SCREENS + "/" + name; }
  static std::string PopupPath(const std::string& name) { return std::string(PATH) + "/" + POPUPS + "/" + name; }

  struct PopupNames {
    static constexpr const char* ADS_LOADING_POPUP = "AdsLoadingPopup";
    static constexpr const char* DOUBLE_INTER_MATE_POPUP = "DoubleInterMatePopup";
    static constexpr const char* EDIT_NAME_POPUP = "EditNamePopup";
    static constexpr const char* LEVEL_END_RATING_POPUP = "LevelEndRatingPopup";
    static constexpr const char* RATE_US_POPUP = "RateUsPopup";
    static constexpr const char* RATING_INFO_POPUP = "RatingInfoPopup";
    static constexpr const char* RATING_POPUP = "RatingPopup";
    static constexpr const char* RATING_RESULTS_POPUP = "RatingResultsPopup";
    static constexpr const char* RATING_REWARDS_POPUP = "RatingRewardsPopup";
    static constexpr const char* REWARD_MULTIPLIER_POPUP = "RewardMultiplierPopup";
    static constexpr const char* SAD_RATE_US_POPUP = "SadRateUsPopup";
    static constexpr const char* SAFE_POPUP = "SafePopup";
    static constexpr const char* SHOP_POPUP = "ShopPopup";
  };

  struct ScreenNames {
    static constexpr const char* GAME_SCREEN = "GameScreen";
    static constexpr const char* SETTINGS_SCREEN = "SettingsScreen";
  };
};

}  // namespace BW::Ui::UiSpawn
