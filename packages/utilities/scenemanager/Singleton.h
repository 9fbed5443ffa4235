#pragma once
// Base of scene components that must exist once (T is the derived component).
//
// The first T to wake becomes the instance, moves its root node to the loader's persistent scene
// (it outlives scene changes) and runs OnAwake. A later T logs an error and is destroyed on its
// own, leaving its node and the first instance alone. Instance() finds one in the loaded scenes if
// none is known yet; asking when there is none is a programming error and throws.

#include <stdexcept>
#include <string>

#include "engine/di/TypeName.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneLoader.h"
#include "utilities/logging/DevLog.h"

namespace BW::Utilities {

template <class T>
class Singleton : public engine::Component {
 public:
  static T& Instance() {
    if (T* known = instance_.Get()) return *known;
    if (T* found = Search()) {
      instance_ = found->template GetRef<T>();
      return *found;
    }
    throw std::logic_error("An instance of " + engine::TypeName<T>() + " is needed in the scene, but there is none.");
  }
  // Whether an instance is known (no search).
  static bool Exist() { return static_cast<bool>(instance_); }

 protected:
  virtual void OnAwake() {}

  void Awake() final {
    if (!instance_) {
      instance_ = GetRef<T>();
      engine::Node* root = &GetNode();
      while (root->Parent()) root = root->Parent();
      if (auto* loader = engine::SceneLoader::Current()) loader->DontDestroyOnLoad(*root);
      OnAwake();
      return;
    }
    if (instance_.Get() == static_cast<T*>(this)) return;
    DevLog::Error("Have more that one " + ShortName() + " in scene. But this is Singleton! Check project.");
    GetScene().Destroy(*this);
  }

 private:
  static std::string ShortName() {
    const std::string& full = engine::TypeName<T>();
    const auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
  }
  static T* Search() {
    auto* loader = engine::SceneLoader::Current();
    if (!loader) return nullptr;
    for (std::size_t i = 0; i < loader->SceneCount(); ++i)
      for (T* t : loader->GetSceneAt(i)->template FindComponents<T>(true))
        if (!t->IsDestroyRequested()) return t;
    for (T* t : loader->PersistentScene().template FindComponents<T>(true))
      if (!t->IsDestroyRequested()) return t;
    return nullptr;
  }
  static inline engine::Ref<T> instance_;
};

}  // namespace BW::Utilities
