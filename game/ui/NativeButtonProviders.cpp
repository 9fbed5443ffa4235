/*
 * Forwards the back press to an element only while it is shown; an empty action is skipped, not
 * called.
 */
#include "ui/NativeButtonProviders.h"

#include "ui/BaseUiSpawned.h"

namespace BW::Ui::NativeExitButton {

void DefaultNativeButtonProvider::OnEscapeNativeButton() {
  if (rootUi_.IsShowed()) rootUi_.Close();
}

void SpecialActionNativeButtonProvider::OnEscapeNativeButton() {
  if (rootUi_.IsShowed() && onButton_) onButton_();
}

}  // namespace BW::Ui::NativeExitButton
