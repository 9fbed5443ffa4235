/*
 * Holds each key as an inline constexpr view of a string literal, so including the header in many
 * source files still gives one definition, and the text stays valid for the whole run without
 * allocation. Lookups go by the text and not by the position in this list, so the order of the
 * entries carries no meaning.
 */
#pragma once
// The wallet key texts. Code names wallets through these constants, never through literals; which
// wallets exist is decided by the wallet settings.

#include <string_view>

namespace BW::Economy::WalletKey {

// The text has to match the WalletKey of the skin records letter for letter: the fourth shipped
// ball record carries "ball_skin_4", and the default ball is "ball_skin_1". Ball skins 10 to 15
// stand near the end of the list.
inline constexpr std::string_view BallSkin1 = "ball_skin_1";
inline constexpr std::string_view BallSkin2 = "ball_skin_2";
inline constexpr std::string_view BallSkin3 = "ball_skin_3";
inline constexpr std::string_view BallSkin4 = "ball_skin_4";
inline constexpr std::string_view BallSkin5 = "ball_skin_5";
inline constexpr std::string_view BallSkin6 = "ball_skin_6";
inline constexpr std::string_view BallSkin7 = "ball_skin_7";
inline constexpr std::string_view BallSkin8 = "ball_skin_8";
inline constexpr std::string_view BallSkin9 = "ball_skin_9";
// Nine paint keys, as many as there are shipped paint records.
inline constexpr std::string_view PaintSkin1 = "paint_skin_1";
inline constexpr std::string_view PaintSkin2 = "paint_skin_2";
inline constexpr std::string_view PaintSkin3 = "paint_skin_3";
inline constexpr std::string_view PaintSkin4 = "paint_skin_4";
inline constexpr std::string_view PaintSkin5 = "paint_skin_5";
inline constexpr std::string_view PaintSkin6 = "paint_skin_6";
inline constexpr std::string_view PaintSkin7 = "paint_skin_7";
inline constexpr std::string_view PaintSkin8 = "paint_skin_8";
inline constexpr std::string_view PaintSkin9 = "paint_skin_9";
// The first of eleven field keys; 10 and 11 follow further down.
inline constexpr std::string_view FieldSkin1 = "field_skin_1";
inline constexpr std::string_view FieldSkin2 = "field_skin_2";
inline constexpr std::string_view FieldSkin3 = "field_skin_3";
inline constexpr std::string_view FieldSkin4 = "field_skin_4";
inline constexpr std::string_view FieldSkin5 = "field_skin_5";
inline constexpr std::string_view FieldSkin6 = "field_skin_6";
inline constexpr std::string_view FieldSkin7 = "field_skin_7";
inline constexpr std::string_view FieldSkin8 = "field_skin_8";
inline constexpr std::string_view FieldSkin9 = "field_skin_9";
inline constexpr std::string_view Coins = "coins";
inline constexpr std::string_view AdBallSkin1 = "ad_ball_skin_1";
inline constexpr std::string_view AdPaintSkin1 = "ad_paint_skin_1";
inline constexpr std::string_view AdFieldSkin1 = "ad_field_skin_1";
inline constexpr std::string_view PassedLevels = "passed_levels";
// Holds the bank's coins and works as a pair with PiggyBankStars: the piggy bank service hands
// both wallets to one model, which fills and clears them together.
inline constexpr std::string_view PiggyBank = "piggy_bank";
// The key deposit counts this wallet as full from three keys on.
inline constexpr std::string_view Keys = "keys";
inline constexpr std::string_view SafeAward1 = "safe_award_1";
inline constexpr std::string_view SafeAward2 = "safe_award_2";
inline constexpr std::string_view SafeAward3 = "safe_award_3";
inline constexpr std::string_view X3Hint = "x3_hint";
inline constexpr std::string_view DirectionHint = "direction_hint";
inline constexpr std::string_view BallSkin10 = "ball_skin_10";
inline constexpr std::string_view BallSkin11 = "ball_skin_11";
inline constexpr std::string_view BallSkin12 = "ball_skin_12";
inline constexpr std::string_view BallSkin13 = "ball_skin_13";
inline constexpr std::string_view BallSkin14 = "ball_skin_14";
inline constexpr std::string_view BallSkin15 = "ball_skin_15";
inline constexpr std::string_view FieldSkin10 = "field_skin_10";
inline constexpr std::string_view FieldSkin11 = "field_skin_11";
inline constexpr std::string_view PiggyBankStars = "piggy_bank_stars";

}  // namespace BW::Economy::WalletKey
