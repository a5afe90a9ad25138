#pragma once
// OfferPopup: the parts of a sales pop-up (its parent, the panel, the close and purchase buttons)
// with opening and closing tweens. Nothing is sold through it: a purchase only logs its request.
// NukeOfferPopup starts the next tutorial after its first closing; StarterPackPopup spins its
// rotating picture while open.
#include <functional>

#include "toolkit/cached_references.h"

namespace platform {
class Button;
class Transform;
}  // namespace platform
class TowerSkillCardData;

struct OfferPopup {
  static constexpr float kTweenDuration = 0.25f;

  platform::GameObject* popupParent = nullptr;
  platform::GameObject* popup = nullptr;
  platform::Button* closeButton = nullptr;
  platform::Button* purchaseButton = nullptr;

  virtual ~OfferPopup() = default;
  // Shows the parent and the panel, scaling the panel up from 0; binds the two buttons.
  virtual void Open();
  // Scales the panel down to 0, then hides the parent.
  virtual void Close();
  // Logs "Processing Purchase"; real-money offers are not sold in this game.
  void ProcessPurchase();
};

struct NukeOfferPopup : OfferPopup {
  static constexpr float kTutorialDelay = 0.5f;  // real seconds after the first closing

  bool firstShow = true;
  // Starts the next tutorial; set by the tutorial framework. Until it exists the closing only logs.
  static inline std::function<void()> startNextTutorial;

  void Close() override;
};

class StarterPackPopup : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr float kTurnSeconds = 20;  // one full turn, real time

  OfferPopup popup;
  const TowerSkillCardData* starterPackTower = nullptr;
  platform::Transform* rotationObject = nullptr;

  // Opens the pop-up and spins the rotating picture about the screen axis, endlessly.
  void Open();
  void Close();
};
