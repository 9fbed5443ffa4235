/*
 * Runs the scene's startup calls in sequence from the component's Start hook; the services arrive
 * through the constructor and are held by shared pointer, so they live at least as long as this
 * component.
 */
#include "screen/gamescreen/GameStart.h"

namespace BW::Screen {

GameStart::GameStart(std::shared_ptr<Gameplay::LevelsLoopInitializer> levelsLoopInitializer,
                     std::shared_ptr<Ads::IAdsService> ads, std::shared_ptr<ISoundService> sound,
                     std::shared_ptr<Economy::IPiggyBankService> piggyBank, std::shared_ptr<Economy::ISafeService> safe,
                     std::shared_ptr<ILevelStarter> levelStarter, std::shared_ptr<Rating::IOrvikRatingService> rating)
    : loops_(std::move(levelsLoopInitializer)),
      ads_(std::move(ads)),
      sound_(std::move(sound)),
      piggyBank_(std::move(piggyBank)),
      safe_(std::move(safe)),
      levelStarter_(std::move(levelStarter)),
      rating_(std::move(rating)) {}

void GameStart::Start() {
  ads_->Init();
  loops_->Initialize();
  sound_->PlayBackgroundMusic();
  rating_->Init();
  levelStarter_->StartLatestLevel(Gameplay::LevelCategory::Regular);
  piggyBank_->ProcessOnStart();
  safe_->ProcessOnStart();
  // The task is detached: Start returns without waiting for it.
  rating_->ProcessOnStart().Forget();
}

}  // namespace BW::Screen
