#include "engine/scene/NodeLifetime.h"

namespace engine {

namespace {
// Hidden helper component: its OnDestroy runs when the node is freed.
class DestroyCancellation final : public Component {
 public:
  CancellationTokenSource source;

 protected:
  void OnDestroy() override { source.Cancel(); }
};
}  // namespace

CancellationToken GetCancellationTokenOnDestroy(Node& node) {
  auto* holder = node.GetComponent<DestroyCancellation>();
  if (!holder) holder = &node.AddComponent<DestroyCancellation>();
  return holder->source.Token();
}

}  // namespace engine
