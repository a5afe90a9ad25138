#pragma once
// BottomBarButton: one button of the menu's bottom bar, an unlockable feature. Unlike other
// features a locked button stays visible: DeactivateForNow greys it out (lock shown, label and
// badge hidden, not clickable) and ActivateForNow gives it back.
//
// Selected it is 300 wide with its icon raised and enlarged; unselected 200 wide. The width is
// the LayoutElement's preferred width, tweened over 0.2 s.
#include <memory>

#include "platform/core/event.h"
#include "platform/tween/tween.h"
#include "progression/features/unlockable_feature.h"

namespace platform {
class Button;
class CanvasGroup;
class Image;
class LayoutElement;
class RectTransform;
class Sprite;
class Text;
}  // namespace platform
class BottomBar;

class BottomBarButton : public UnlockableFeature {
 public:
  static constexpr float kUnselectedWidth = 200;
  static constexpr float kSelectedWidth = 300;
  static constexpr float kWidthSeconds = 0.2f;
  static constexpr float kSelectedIconY = 30;
  static constexpr float kUnselectedIconY = 15;
  static constexpr float kSelectedIconScale = 1.2f;
  static constexpr float kSelectSeconds = 0.2f;
  static constexpr float kUnselectSeconds = 0.12f;

  platform::Image* background = nullptr;
  platform::RectTransform* icon = nullptr;
  platform::Text* text = nullptr;
  platform::GameObject* lockImage = nullptr;
  platform::GameObject* label = nullptr;             // the text's object
  platform::CanvasGroup* notification = nullptr;     // the badge's group
  platform::LayoutElement* layoutElement = nullptr;  // looked up when first enabled if unset
  platform::Button* button = nullptr;                // its clickability; looked up if unset
  std::shared_ptr<platform::Sprite> selectedSprite;
  std::shared_ptr<platform::Sprite> unselectedSprite;
  BottomBar* bottomBar = nullptr;
  platform::Event<> OnSelected;  // each time it becomes the selected button

  void SetSelected();
  void SetUnselected();
  void EnableInteraction(bool value);

  void ActivateForNow() override;
  void DeactivateForNow() override;

  void OnEnable() override;

 private:
  // The width from where it stands now towards `to` (a button already there does not move).
  void TweenWidth(float to);
  platform::TweenHandle widthTween_;
};
