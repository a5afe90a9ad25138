#pragma once
// HuntBannerUI: one hunt's banner on the hunts page: the boss and its enemies over the hunt
// battle's background, the title, the stars won and the ticket fee; a locked hunt shows its
// unlock conditions instead. Pressing an unlocked banner punches it and opens the hunt pop-up
// 0.15 s later; a locked banner does nothing.
//
// The banner plays its own button sound (so it carries a ButtonClickIgnore in the page), and
// AssignData replaces every press listener of its button.
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "toolkit/cached_references.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform
struct Hunt;
class HuntsTab;

class HuntBannerUI : public com::Velmo::Tools::CachedReferences {
 public:
  // One unlock condition's row: the row object, its tick and its label.
  struct Condition {
    platform::GameObject* obj = nullptr;
    platform::GameObject* check = nullptr;
    platform::Text* text = nullptr;

    void SetActive(bool active);
    void SetText(const std::string& value);
    void SetCheck(bool checked);
  };

  static constexpr float kPressScale = 0.85f;
  static constexpr float kPressDuration = 0.1f;
  static constexpr float kSelectDelay = 0.15f;

  platform::GameObject* lockedObject = nullptr;
  Condition conditions[2];  // [0] the world to unlock, [1] a star in the previous hunt
  Condition prevHuntCondition;
  std::vector<platform::GameObject*> starFills;
  platform::GameObject* starsParent = nullptr;
  platform::Text* titleText = nullptr;
  platform::Text* admissionFeeText = nullptr;
  platform::Image* bossIcon = nullptr;
  std::vector<platform::Image*> enemyIcons;
  platform::Image* background = nullptr;

  // The banner's button (looked up on first use).
  platform::Button* Button();
  // Looks up the button and the title and fee holders; runs once.
  void Initialize();
  // Shows `hunt` (by address: it must outlive the banner, as content records do).
  void AssignData(const Hunt& hunt, HuntsTab* huntsTab);

  // What the banner shows now (null before AssignData), and whether it showed it locked.
  const Hunt* hunt() const { return hunt_; }
  bool shownLocked() const { return locked_; }

 private:
  void Pressed();

  bool initialized = false;
  platform::Button* button = nullptr;
  platform::GameObject* titleObject = nullptr;
  platform::GameObject* admissionFeeObject = nullptr;
  const Hunt* hunt_ = nullptr;
  platform::Ref<HuntsTab> huntsTab_;
  bool locked_ = true;
  platform::RoutineHandle _selectDelay;
};
