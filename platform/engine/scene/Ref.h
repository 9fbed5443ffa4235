#pragma once
// Weak references to scene objects. A node or component owns an anchor that it marks dead when it is
// freed; a Ref read after that gives nullptr instead of a dangling pointer. Tweens, timers and views
// that may outlive what they point at hold a Ref.

#include <memory>

namespace engine {

namespace detail {
struct RefAnchor {
  bool alive = true;
};
}  // namespace detail

// Non-owning, checked pointer to a scene object. Copyable; empty by default.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::shared_ptr<const detail::RefAnchor> anchor, T* target)
      : anchor_(std::move(anchor)), target_(target) {}
  // From a plain pointer to a scene object (a reference wired up when a view is built); nullptr
  // gives an empty Ref.
  Ref(T* target);

  // The object, or nullptr once it was freed (or when empty).
  T* Get() const { return anchor_ && anchor_->alive ? target_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // True when this ever pointed at something (even if it is gone now).
  bool WasSet() const { return anchor_ != nullptr; }

  template <class U>
  Ref<U> StaticCast() const {
    return Ref<U>(anchor_, static_cast<U*>(target_));
  }

 private:
  std::shared_ptr<const detail::RefAnchor> anchor_;
  T* target_ = nullptr;
};

// Base of everything a Ref can point at. The anchor is made on the first request only.
// A copy is a new object: it gets its own anchor, and Refs to the original keep pointing there.
class Referenceable {
  template <class T>
  friend class Ref;

 public:
  Referenceable() = default;
  Referenceable(const Referenceable&) {}
  Referenceable& operator=(const Referenceable&) { return *this; }
  ~Referenceable() {
    if (anchor_) anchor_->alive = false;
  }

 protected:
  std::shared_ptr<const detail::RefAnchor> Anchor() const {
    if (!anchor_) anchor_ = std::make_shared<detail::RefAnchor>();
    return anchor_;
  }

 private:
  mutable std::shared_ptr<detail::RefAnchor> anchor_;
};

template <class T>
Ref<T>::Ref(T* target) : target_(target) {
  if (target) anchor_ = static_cast<const Referenceable*>(target)->Anchor();
}

}  // namespace engine
