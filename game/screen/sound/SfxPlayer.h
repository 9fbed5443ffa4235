#pragma once
// A scene component that plays one fixed sound of the library.

#include <memory>

#include "engine/di/Container.h"
#include "engine/scene/Component.h"
#include "engine/scene/Injection.h"
#include "screen/sound/ISoundService.h"

namespace BW::Screen {

class SfxPlayer final : public engine::Component, public engine::IInjectable {
 public:
  explicit SfxPlayer(SoundId id = SoundId::None) : soundId(id) {}
  SoundId soundId;

  void Construct(std::shared_ptr<ISoundService> sound) { sound_ = std::move(sound); }
  void Inject(engine::Container& container, const engine::InstantiateArgs&) override {
    Construct(container.Resolve<ISoundService>());
  }
  // Plays the sound with no cancellation.
  void Play() {
    if (sound_) sound_->PlaySoundById(soundId);
  }

 private:
  std::shared_ptr<ISoundService> sound_;
};

}  // namespace BW::Screen
