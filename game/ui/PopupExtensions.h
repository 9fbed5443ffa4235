#pragma once
// Waiting for a popup: the task completes when the popup raises OnClose (the start of its close).
// An element whose close has already begun never completes it; a refused popup (nullptr) completes
// at once, so an opener's flow goes on.

#include "engine/async/Task.h"
#include "ui/BaseUiSpawned.h"

namespace BW::Ui::UiSpawn {

struct PopupExtensions {
  static engine::Task<> OnCloseAsync(BaseUiSpawned* popup);
};

}  // namespace BW::Ui::UiSpawn
