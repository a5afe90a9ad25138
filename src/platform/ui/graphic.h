#pragma once
// Graphic: the base of what a canvas draws (Image, Text). Its colour is the authored colour; the
// tint is what a Button's transition multiplies in (kept apart so tweens of the colour and the
// button's state do not fight). raycastTarget makes it catch the pointer inside its rect.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace platform {

class RectTransform;
class DrawList;

// What a graphic needs to draw itself: the list and the alpha of the CanvasGroups above it.
struct UIDrawContext {
  DrawList* list = nullptr;
  float groupAlpha = 1.0f;
};

class Graphic : public Behaviour {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }
  // Colour × tint × CanvasGroup alpha: what ends up on the screen.
  Color DrawColor(float groupAlpha) const;

  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // Whether a screen point hits this graphic (inside its rect; a subclass may refine).
  virtual bool Raycast(Vector2 screenPoint) const;
  virtual void Draw(UIDrawContext& context) {}

 protected:
  Color color_ = Color::white();
  Color tint_ = Color::white();
};

}  // namespace platform
