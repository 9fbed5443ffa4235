/*
 * Turns one OnClose into a task through a completion source shared with a handler that removes
 * itself.
 */
#include "ui/PopupExtensions.h"

#include <memory>

namespace BW::Ui::UiSpawn {

engine::Task<> PopupExtensions::OnCloseAsync(BaseUiSpawned* popup) {
  if (!popup) return engine::CompletedTask();
  engine::TaskCompletionSource<> source;
  // Shared because the handler needs its own connection, which exists only after Connect returns.
  auto connection = std::make_shared<engine::Connection>();
  *connection = popup->OnClose.Connect([source, connection](BaseUiSpawned&) mutable {
    engine::TaskCompletionSource<> done = source;  // the handler goes with the disconnect
    connection->Disconnect();
    done.TrySetResult();
  });
  return source.Task();
}

}  // namespace BW::Ui::UiSpawn
