#pragma once
// A service that needs one call after every binding of its container exists (Container::Initialize).

namespace engine {

// Implemented by services that finish setting up once the whole container is bound. Initialize()
// runs exactly once, on the main thread, in binding order; the service may resolve anything,
// itself included.
class IInitializable {
 public:
  virtual ~IInitializable() = default;
  virtual void Initialize() = 0;
};

}  // namespace engine
