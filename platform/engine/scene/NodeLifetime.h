#pragma once
// Cancellation tied to scene objects: work started by a view stops when the view's node goes.

#include "engine/async/Cancellation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine {

// A token cancelled when `node` is freed (at the end of the frame its destruction was asked in).
// Every call for one node returns a token of the same source.
CancellationToken GetCancellationTokenOnDestroy(Node& node);
// The same for the component's node.
inline CancellationToken GetCancellationTokenOnDestroy(Component& component) {
  return GetCancellationTokenOnDestroy(component.GetNode());
}

}  // namespace engine
