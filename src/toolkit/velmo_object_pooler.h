#pragma once
// VelmoObjectPooler<T>: a pool of reusable scene objects made from one prefab.
// T derives from VelmoObjectPooler<T>::PooledObject.
//
// Get takes the most recently released inactive object (last in, first out) or makes a new one;
// Release deactivates the object and keeps it while fewer than maxPoolSize are held, else destroys
// it. A second release of an object already in the pool is an error and changes nothing. The pool
// never makes objects in advance and never limits how many are out at once.
#include <string>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/prefab.h"
#include "platform/routines/routine.h"
#include "toolkit/cached_references.h"

namespace com::Velmo::Tools {

template <typename T>
class VelmoObjectPooler {
 public:
  class PooledObject : public CachedReferences {
   public:
    VelmoObjectPooler* objectPool = nullptr;
    bool inPool = false;

    void SetObjectPool(VelmoObjectPooler* pool) { objectPool = pool; }
    virtual void GotFromPool() {}
    virtual void ReleasedToPool() {}

    // Waits `time` seconds of game time, then releases this object unless it is already back in
    // its pool (a projectile's lifetime).
    platform::Routine _DeactivateCoroutine(float time) {
      co_await platform::Seconds{time};
      if (!inPool && objectPool) objectPool->Release(static_cast<T*>(this));
    }
  };

  platform::Prefab pooledObjectPrefab;
  int defaultPoolSize = 5;
  int maxPoolSize = 20;
  // Where new objects are made; none: roots of the active scene.
  platform::Transform* parent = nullptr;

  void Initialize() {
    inactive_.clear();
    inactive_.reserve(defaultPoolSize > 0 ? defaultPoolSize : 0);
    initialized_ = true;
  }

  T* Get() {
    if (!initialized_) Initialize();
    T* obj = nullptr;
    while (!inactive_.empty() && !obj) {
      obj = inactive_.back().Get();
      inactive_.pop_back();
      if (obj && obj->IsDestroyPending()) obj = nullptr;  // destroyed with its scene meanwhile
    }
    if (!obj) obj = Create();
    if (!obj) return nullptr;
    obj->gameObject()->SetActive(true);
    obj->inPool = false;
    obj->GotFromPool();
    return obj;
  }

  void Release(T* obj) {
    if (!obj) return;
    if (obj->inPool) {
      platform::Debug::LogError("Released '" + obj->gameObject()->name +
                                "' to its pool twice: it is already among the inactive objects");
      return;
    }
    obj->gameObject()->SetActive(false);
    obj->inPool = true;
    obj->ReleasedToPool();
    if (static_cast<int>(inactive_.size()) < maxPoolSize)
      inactive_.push_back(obj);
    else
      platform::Destroy(obj->gameObject());
  }

  int CountInactive() const { return static_cast<int>(inactive_.size()); }

 private:
  T* Create() {
    platform::GameObject* go = platform::Instantiate(pooledObjectPrefab, parent);
    if (!go) return nullptr;
    T* t = go->GetComponent<T>();
    if (!t) {
      platform::Debug::LogError("Pool prefab '" + pooledObjectPrefab.name() + "' has no pooled component");
      platform::Destroy(go);
      return nullptr;
    }
    t->SetObjectPool(this);
    return t;
  }

  std::vector<platform::Ref<T>> inactive_;
  bool initialized_ = false;
};

}  // namespace com::Velmo::Tools
