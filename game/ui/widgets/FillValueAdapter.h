#pragma once
// Maps a progress from 0 to 1 onto a part of an image's fill (a ring that is only ever drawn
// from minFill to maxFill, say) and animates it, telling the observers on its node and below
// (the shine) when an animation starts and how far each frame got.

#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
}

namespace BW::Ui {

class FillValueAdapter final : public engine::Component {
 public:
  class IDoFillObserver {
   public:
    struct Context {
      Ui::FillValueAdapter* FillValueAdapter = nullptr;
      float FromFilling = 0;
      float ToFilling = 0;
    };
    virtual ~IDoFillObserver() = default;
    virtual void FillValueStarted(const Context& context) = 0;
    // The animation's eased progress, overshoot included.
    virtual void FillUpdated(float updateProgress) = 0;
  };

  // The raw fill amounts that progress 0 and 1 show.
  float minFill = 0;
  float maxFill = 1;
  // A progress the template starts the image at, applied when the adapter wakes.
  std::optional<float> fill;
  engine::Image* image = nullptr;

  // The progress the image shows; 0 when minFill equals maxFill (every progress looks the same).
  float Fill() const;
  void SetFill(float value);
  float RawFillAmount() const;
  float AdoptedFillingToRaw(float filling) const { return minFill + (maxFill - minFill) * filling; }
  float RawFillingToAdopted(float filling) const;

  // Animates from the current progress to `fill`; the fill itself stays inside minFill..maxFill
  // even under an overshooting ease. The caller may keep or kill the tween.
  engine::Tween DoFill(float fill, double duration, engine::Ease ease = engine::Ease::Linear);

  const std::vector<IDoFillObserver*>& Observers() const { return doFillObservers_; }

 protected:
  void Awake() override;

 private:
  std::vector<IDoFillObserver*> doFillObservers_;
};

}  // namespace BW::Ui
