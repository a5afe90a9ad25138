/*
 * Keeps each node's local position, rotation and scale together with its parent and child links,
 * and works out world values from them. World setters convert into the parent's space and then use
 * the local setters, which mark the whole subtree dirty. The world matrix is rebuilt only when it
 * is next read, pulling in dirty ancestors on the way. SetParent also keeps the scene and active
 * state in line with the new parent.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace platform {

Transform::~Transform() = default;

void Transform::MarkDirty() {
  ++version_;
  dirty_ = true;
  // Goes on even through nodes that are already dirty, so every descendant's version and change
  // hook see each change. Children are notified before their parent.
  for (Transform* c : children_) c->MarkDirty();
  OnTransformChanged();
}

const Matrix4x4& Transform::WorldMatrix() const {
  if (dirty_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // The recursion refreshes a dirty parent first. With no rotation or scaling, a parent at x 10
    // and a local x of 2 give a world x of 12.
    world_ = parent_ ? parent_->WorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = q;
  localEuler_ = q.eulerAngles();
  MarkDirty();
}

void Transform::SetLocalEulerAngles(Vector3 e) {
  // Stored as given, because the quaternion cannot tell 370 degrees from 10.
  localEuler_ = e;
  localRotation_ = Quaternion::Euler(e);
  MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  MarkDirty();
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(parent_ ? parent_->WorldMatrix().Inverse().MultiplyPoint(p) : p);
}

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
  return q;
}

void Transform::SetRotation(const Quaternion& q) {
  // World rotation is the parent's rotation times the local one, so the parent's inverse goes on
  // the left.
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  // Multiplies axis by axis and ignores rotations between levels, so it is approximate when a
  // rotated child sits under an unevenly scaled parent.
  for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
  return s;
}

void Transform::SetUp(Vector3 dir) {
  if (dir.x == 0 && dir.y == 0) return;
  // The angle is measured from +Y, counterclockwise positive: (0, 1) gives 0 and (1, 0) gives -90.
  // The z part of dir is ignored.
  float angle = std::atan2(-dir.x, dir.y) * Mathf::Rad2Deg;
  SetRotation(Quaternion::Euler(0, 0, angle));
}

void Transform::Translate(Vector3 delta) { SetPosition(position() + delta); }

void Transform::Rotate(Vector3 e) { SetLocalRotation(localRotation_ * Quaternion::Euler(e)); }

void Transform::RemoveChild(Transform* child) { std::erase(children_, child); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // IsChildOf counts a transform as its own child, so this also refuses parenting to itself.
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // The world values must be read before the links change, since they depend on the old parent.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  if (parent_) parent_->RemoveChild(this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  GameObject* go = gameObject();
  if (newParent && go && newParent->gameObject() && newParent->gameObject()->scene_ != go->scene_) {
    // Children live in their parent's scene.
    go->MoveToScene(newParent->gameObject()->scene_);
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // Divides out the new parent's scale: a world scale of 3 under a parent scaled 2 becomes 1.5
    // locally. A zero parent axis gives 0 instead of dividing by zero.
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                   ps.z != 0 ? worldScale.z / ps.z : 0});
  } else {
    MarkDirty();
  }
  // Done last, so callbacks set off by an active-state change see the new parent and pose.
  if (go) go->RefreshActive(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    // Each part is matched against direct children only, and the first match wins. "Arm/Hand"
    // looks for Arm here, then Hand under it; an empty path returns this transform.
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject()->name == part) { next = c; break; }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  std::erase(sib, this);
  // Clamped after removal, so the index refers to the list without this transform. Among 3
  // siblings the highest is 2, which is where SetAsLastSibling's 3 ends up.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

}  // namespace platform
