/*
 * Converts between progress and raw fill in both directions and builds the tween that animates the
 * progress. Each tween update sets the image first and then tells the observers, so they can read
 * the fill of that moment.
 */
#include "ui/widgets/FillValueAdapter.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace BW::Ui {

void FillValueAdapter::Awake() {
  // Collected once, on waking; observers added later are not told.
  doFillObservers_ = GetNode().GetComponentsInChildren<IDoFillObserver>();
  if (fill) SetFill(*fill);
}

float FillValueAdapter::RawFillAmount() const { return image ? image->fillAmount : 0; }

float FillValueAdapter::RawFillingToAdopted(float filling) const {
  const float range = maxFill - minFill;
  // A reversed range works as well: with 0.9 to 0.1, a raw 0.7 gives -0.2 / -0.8 = 0.25.
  return range == 0 ? 0 : (filling - minFill) / range;
}

float FillValueAdapter::Fill() const { return RawFillingToAdopted(RawFillAmount()); }

void FillValueAdapter::SetFill(float value) {
  if (image) image->fillAmount = AdoptedFillingToRaw(value);
}

engine::Tween FillValueAdapter::DoFill(float to, double duration, engine::Ease ease) {
  if (!image) {
    engine::LogError("FillValueAdapter on " + GetNode().Name() + " has no image to fill");
    return {};
  }
  const float from = Fill();
  engine::Ref<FillValueAdapter> self = GetRef<FillValueAdapter>();
  engine::Tween tween = engine::VirtualFloat(0, 1, duration, [self, from, to](const float& progress) {
    FillValueAdapter* adapter = self.Get();
    if (!adapter) return;
    // At an eased progress of 1.1 the fill stops at `to`, while the observers still get 1.1.
    adapter->SetFill(from + std::clamp(progress, 0.0f, 1.0f) * (to - from));
    for (IDoFillObserver* observer : adapter->doFillObservers_) observer->FillUpdated(progress);
  });
  tween.SetEase(ease).SetLink(GetNode()).OnStart([self, from, to] {
    if (FillValueAdapter* adapter = self.Get())
      for (IDoFillObserver* observer : adapter->doFillObservers_) observer->FillValueStarted({adapter, from, to});
  });
  return tween;
}

}  // namespace BW::Ui
