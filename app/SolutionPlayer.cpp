/*
 * Reads the stored solution strings and plays them back as key taps, one decision per tick. A tick
 * first deals with an open reward popup, then waits for still balls, and only then counts a
 * finished level or sends the next move. Position in the solution is kept between ticks, so a tick
 * that has to wait simply returns.
 */
#include "SolutionPlayer.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "screen/gamescreen/GameScreen.h"
#include "ui/IUiController.h"
#include "ui/multiplier/RewardMultiplierPopup.h"

namespace app {

namespace {
// Between two moves: the key's press and release, and a frame for the balls to start.
constexpr long kMoveSpacing = 3;
// The popup's buttons take taps once it has faded in; a multiply whose ad did not come leaves the
// popup up, and the player goes on without it.
constexpr long kPopupTapFrame = 60;
constexpr long kPopupGiveUpFrame = 1800;
}  // namespace

std::vector<std::string> SolutionPlayer::ReadSolutions(const std::filesystem::path& levelsRoot) {
  std::vector<std::string> solutions;
  std::ifstream manifest(levelsRoot / "levels_configs.json");
  // With exceptions off, a missing or malformed file yields a discarded value, and so an empty
  // list.
  const auto configs = nlohmann::json::parse(manifest, nullptr, false);
  if (configs.is_discarded() || !configs.contains("levelsConfigs")) return solutions;
  for (const auto& config : configs["levelsConfigs"])
    if (config.value("name", "") == "Default" && config.contains("levels"))
      for (const auto& level : config["levels"]) solutions.push_back(level.value("solution", ""));
  return solutions;
}

void SolutionPlayer::Tick() {
  if (input_.Frame() < nextFrame_) return;
  auto ui = root_.Gameplay() ? root_.Gameplay()->TryResolve<BW::Ui::IUiController>() : nullptr;
  if (auto* popup = dynamic_cast<BW::Ui::Multiply::RewardMultiplierPopup*>(ui ? ui->TopPopup() : nullptr)) {
    if (popup != popup_) {
      popup_ = popup;
      popupSince_ = input_.Frame();
    }
    // The age counts from the tick that first saw this popup; each button is pressed on one exact
    // frame.
    const long age = input_.Frame() - popupSince_;
    engine::Button* button = age == kPopupTapFrame ? popup->multiplyButton.Get()
                             : age == kPopupGiveUpFrame ? popup->continueButton.Get()
                                                        : nullptr;
    if (button) button->Press();
    return;
  }
  // Forgetting the pointer lets a later popup at the same address start its age afresh.
  popup_ = nullptr;
  if (Done()) return;
  BW::Screen::GameScreen* screen = root_.CurrentGameScreen();
  const auto* model = screen ? screen->GameModel().get() : nullptr;
  if (!model || model->IsAnyBallMoving()) return;
  const int level = model->LevelIndex();
  if (level != level_) {
    level_ = level;
    move_ = 0;
  }
  if (model->ResultType() == BW::Gameplay::GameResultType::Complete) {
    if (move_ != std::string::npos) --left_;
    move_ = std::string::npos;  // counted once
    return;
  }
  // The npos left by a counted level also stops here.
  if (model->ResultType() != BW::Gameplay::GameResultType::Started || level < 0 ||
      static_cast<std::size_t>(level) >= solutions_.size() || move_ >= solutions_[static_cast<std::size_t>(level)].size())
    return;
  const char move = solutions_[static_cast<std::size_t>(level)][move_++];
  using engine::KeyCode;
  const KeyCode key = move == 'U' ? KeyCode::W : move == 'D' ? KeyCode::S : move == 'L' ? KeyCode::A : KeyCode::D;
  input_.Tap(input_.Frame() + 1, key);
  // A move decided at frame 10 is tapped at 11, and the next decision waits until 13.
  nextFrame_ = input_.Frame() + kMoveSpacing;
}

}  // namespace app
