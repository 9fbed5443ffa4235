/*
 * Turns the two ends of a fill animation into mask angles once at its start, then moves the glint
 * between them on each progress report.
 */
#include "ui/widgets/Shiny.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "ui/widgets/AngleMaskModifier.h"

namespace BW::Ui {

AngleMaskModifier* Shiny::FindMask() {
  if (!maskModifier_ && shinyEffect) maskModifier_ = shinyEffect->GetNode().GetComponent<AngleMaskModifier>();
  return maskModifier_;
}

void Shiny::FillValueStarted(const Context& context) {
  fillValueAdapter_ = context.FillValueAdapter;
  if (!fillValueAdapter_) return;
  const float rawFrom = fillValueAdapter_->AdoptedFillingToRaw(context.FromFilling);
  const float rawTo = fillValueAdapter_->AdoptedFillingToRaw(context.ToFilling);
  // Raw fills of 0.25 and 0.5 give 60 - 90 + 90 = 60 here and 60 - 180 = -120 below.
  fromFactor_ = 60 - 360 * rawFrom + 90;
  toFactor_ = 60 - 360 * rawTo;
}

void Shiny::FillUpdated(float updateProgress) {
  if (!shinyEffect || !fillValueAdapter_) return;
  shinyEffect->fillAmount = fillValueAdapter_->RawFillAmount();
  shinyEffect->color.a = fadeCurve.Evaluate(updateProgress);
  // The clamp keeps the mask between both angles even when an ease overshoots.
  if (AngleMaskModifier* mask = FindMask())
    mask->SetFactor(fromFactor_ + std::clamp(updateProgress, 0.0f, 1.0f) * (toFactor_ - fromFactor_));
}

}  // namespace BW::Ui
