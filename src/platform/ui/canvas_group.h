#pragma once
// CanvasGroup: settings for a whole branch of a canvas. alpha multiplies down the hierarchy
// (groups nest); interactable false disables every Button below; blocksRaycasts false lets the
// pointer pass through the branch's graphics to whatever lies under them. ignoreParentGroups stops
// the walk up at this group.
#include "platform/core/behaviour.h"

namespace platform {

class Transform;

class CanvasGroup : public Behaviour {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  float GetAlpha() const { return alpha; }
  void SetAlpha(float a) { alpha = a; }

  // Effective values for an object, from the enabled groups on it and above it.
  static float AlphaOf(const Transform* t);
  static bool InteractableAt(const Transform* t);
  static bool BlocksRaycastsAt(const Transform* t);

  ~CanvasGroup() override;

 protected:
  void OnAttached() override;
};

}  // namespace platform
