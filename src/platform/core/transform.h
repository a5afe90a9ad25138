#pragma once
// Transform: position, rotation and scale of a GameObject, local to its parent, and the
// hierarchy. World values are derived from a cached matrix rebuilt when something changes.
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class RectTransform;

class Transform : public Component {
 public:
  ~Transform() override;

  // This transform as a RectTransform, or null: the per-frame UI passes ask it of every node, where
  // a cast would cost more than their work.
  virtual RectTransform* AsRectTransform() { return nullptr; }
  virtual const RectTransform* AsRectTransform() const { return nullptr; }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vector3 e);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);

  Vector3 position() const { return parent_ ? WorldMatrix().GetPosition() : localPosition_; }
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;

  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  // Turns the object so that its up axis points along `dir` (in the XY plane).
  void SetUp(Vector3 dir);

  void Translate(Vector3 delta);      // in world space
  void Rotate(Vector3 eulerDegrees);  // about the local axes
  Vector3 TransformPoint(Vector3 p) const { return WorldMatrix().MultiplyPoint(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return WorldMatrix().Inverse().MultiplyPoint(p); }
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }

  Transform* parent() const { return parent_; }
  // Keeps the world placement by default, as engines do.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(index); }
  const std::vector<Transform*>& children() const { return children_; }
  Transform* Find(std::string_view childName) const;  // direct children; "a/b" walks a path
  Transform* root();
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* other) const;

  const Matrix4x4& WorldMatrix() const;
  // Bumped on every change to this transform or an ancestor: renderers and colliders compare it.
  uint32_t version() const { return version_; }

 protected:
  virtual void OnTransformChanged() {}

 private:
  friend class GameObject;
  friend class PlayerLoop;
  void MarkDirty();
  void RemoveChild(Transform* child);

  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localEuler_{};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Matrix4x4 world_{};
  mutable bool dirty_ = true;
  uint32_t version_ = 0;
};

}  // namespace platform
