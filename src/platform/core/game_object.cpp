/*
 * Creates scene objects and keeps their active state in step with the callbacks of their
 * behaviours. Creation gives the object to a scene, links its transform under the parent and then
 * refreshes the active state; Attach and SetActive later drive the same order of Awake, OnEnable
 * and PlayerLoop registration. The flags awoken_ and enableCalled_ on a behaviour record which
 * callbacks have run, so the two paths do not repeat each other. Callbacks may change the object
 * in mid-walk, which is why state is read again after them.
 */
#include "platform/core/game_object.h"

#include <algorithm>
#include <array>

#include "platform/core/debug.h"
#include "platform/core/player_loop.h"
#include "platform/core/scene.h"

namespace platform {

namespace {

// The children of a Transform as they were when taken, for walks whose callbacks may reparent or
// add children. On the stack for the usual few (a pooled object's activation allocates nothing),
// on the heap past that.
class ChildSnapshot {
 public:
  explicit ChildSnapshot(const std::vector<Transform*>& children) : size_(children.size()) {
    if (size_ <= kInline) {
      std::copy(children.begin(), children.end(), inline_.begin());
      data_ = inline_.data();
    } else {
      heap_ = children;
      data_ = heap_.data();
    }
  }
  // data_ may point into this object's own inline_ array, so a memberwise copy would keep pointing
  // at the source.
  ChildSnapshot(const ChildSnapshot&) = delete;
  ChildSnapshot& operator=(const ChildSnapshot&) = delete;
  Transform* const* begin() const { return data_; }
  Transform* const* end() const { return data_ + size_; }

 private:
  static constexpr size_t kInline = 16;
  std::array<Transform*, kInline> inline_;
  std::vector<Transform*> heap_;
  Transform* const* data_ = nullptr;
  size_t size_;
};

}  // namespace

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return CreateWithTransform(std::move(name), parent, std::make_unique<Transform>());
}

GameObject* GameObject::CreateWithTransform(std::string name, Transform* parent, std::unique_ptr<Transform> t) {
  Scene* scene = parent && parent->gameObject() ? parent->gameObject()->scene_ : &SceneManager::GetActiveScene();
  // The constructor is private, so std::make_unique cannot call it.
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject* go = owned.get();
  go->name = std::move(name);
  go->scene_ = scene;
  go->transform_ = std::move(t);
  go->transform_->gameObject_ = go;
  go->transform_->name = go->name;
  scene->objects_.push_back(std::move(owned));
  if (parent) {
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_.get());
  }
  // Scene and parent are linked before this hook runs. activeInHierarchy_ is still false, so the
  // refresh below switches the object on if its parent is active.
  go->transform_->OnAttached();
  go->RefreshActive(parent ? parent->gameObject()->activeInHierarchy_ : true);
  return go;
}

GameObject::~GameObject() {
  // Components go first (their destructors may still look at the transform), then the transform.
  components_.clear();
  transform_.reset();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  c->name = name;
  components_.push_back(std::move(component));
  c->OnAttached();
  auto* b = dynamic_cast<Behaviour*>(c);
  if (!b || !activeInHierarchy_) return;
  // Set before the call, so an Awake that toggles the object cannot make RefreshActive run it
  // again.
  b->awoken_ = true;
  b->Awake();
  if (activeInHierarchy_ && b->enabled_ && !b->enableCalled_ && !b->IsDestroyPending()) {
    b->enableCalled_ = true;
    b->OnEnable();
    // OnEnable may have deactivated the object, which clears the flag; the behaviour must then
    // stay out of the loop.
    if (b->enableCalled_) PlayerLoop::OnBehaviourEnabled(b);
  }
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  Transform* p = transform_->parent();
  RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  bool nowActive = parentActive && activeSelf_;
  // No change ends the walk here: a child with activeSelf_ false stays off when its parent comes
  // on, and nothing below it is visited.
  if (nowActive == activeInHierarchy_) return;
  if (nowActive) {
    activeInHierarchy_ = true;
    // Walk by index: Awake/OnEnable may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(components_[i].get());
      if (!b || b->IsDestroyPending()) continue;
      if (!b->awoken_) {
        b->awoken_ = true;
        b->Awake();
      }
      if (!activeInHierarchy_) return;  // Awake deactivated us
      if (b->enabled_ && !b->enableCalled_) {
        b->enableCalled_ = true;
        b->OnEnable();
        if (b->enableCalled_) PlayerLoop::OnBehaviourEnabled(b);
      }
      if (!activeInHierarchy_) return;
    }
    // A callback can move a child elsewhere, so its parent is compared again before descending.
    const ChildSnapshot kids(transform_->children());
    for (Transform* child : kids)
      if (child->parent() == transform_.get()) child->gameObject()->RefreshActive(activeInHierarchy_);
  } else {
    const ChildSnapshot kids(transform_->children());
    for (Transform* child : kids)
      if (child->parent() == transform_.get()) child->gameObject()->RefreshActive(false);
    // Cleared after the children are done, so during their OnDisable this object still reports
    // itself active.
    activeInHierarchy_ = false;
    for (size_t i = 0; i < components_.size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(components_[i].get());
      if (!b) continue;
      if (b->enableCalled_) {
        b->enableCalled_ = false;
        PlayerLoop::OnBehaviourDisabled(b);
        b->OnDisable();
      }
      b->StopAllRoutines();
    }
  }
}

void GameObject::MoveToScene(Scene* target) {
  if (target == scene_) return;
  auto& from = scene_->objects_;
  auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
  if (it == from.end()) return;
  // Holds ownership between the erase and the push_back; otherwise the erase would destroy this
  // object.
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);
  target->objects_.push_back(std::move(owned));
  scene_ = target;
  // Descendants are owned by the scene's list, not by their parent, so each must be moved too.
  for (Transform* child : transform_->children()) child->gameObject()->MoveToScene(target);
}

}  // namespace platform
