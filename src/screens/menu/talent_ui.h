#pragma once
// TalentUI: one socket of the talents page, one entry of the small or the big talent line. It
// shows the entry's picture (grey until bought, filled in colour by the buy animation), a cover
// while the entry is gated, a checkmark once bought and a badge while it is affordable. Pressing
// it opens the tab's pop-up for it.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "toolkit/cached_references.h"

namespace platform {
class Image;
class Text;
}  // namespace platform
struct TalentData;
class TalentsTab;
class NotificationContainer;
class ActionLines;

class TalentUI : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr platform::Color kBoughtBorder{0.09f, 0.11f, 0.2f, 1};
  static constexpr platform::Color kLockedBorder{0.15f, 0.16f, 0.13f, 1};
  // The ring and the trail: gold on bought entries, stone on the others.
  static constexpr platform::Color kBoughtFrame{1.0f, 0.80f, 0.30f, 1};
  static constexpr platform::Color kLockedFrame{0.62f, 0.60f, 0.70f, 1};
  static constexpr platform::Color kLitTrail{1.0f, 0.80f, 0.30f, 1};
  static constexpr platform::Color kDarkTrail{0.36f, 0.33f, 0.46f, 1};
  static constexpr float kUnlockDuration = 0.8f;

  platform::Image* imageUnlocked = nullptr;  // the "fill" picture, revealed by the buy animation
  platform::Image* imageLocked = nullptr;
  const TalentData* talentData = nullptr;
  TalentsTab* talentsTab = nullptr;
  platform::Image* border = nullptr;
  platform::Image* fill = nullptr;   // a Filled image, 0 … 1 (imageUnlocked's image)
  platform::Image* frame = nullptr;  // the ring, tinted by state
  platform::GameObject* hiddenImg = nullptr;
  platform::GameObject* unlockedBackgroundObject = nullptr;
  platform::GameObject* unlockedCheckmark = nullptr;
  ActionLines* unlockParticles = nullptr;
  NotificationContainer* notification = nullptr;
  // The price under a buyable socket ("Free" or the gold glyph and the price); may be null.
  platform::GameObject* pricePill = nullptr;
  platform::Text* priceText = nullptr;
  // Dots of the trail drawn by the connector before this socket; lit once it is bought.
  std::vector<platform::Image*> trailDots;

  bool unlocked = false;
  bool hidden = false;
  int upgradeCost = 0;  // gold
  bool bigLine = false;
  int position = 0;  // index in its line

  // Fills the socket and its look from the entry and its state.
  void SetTalentData(const TalentData* talentData, TalentsTab* talentsTab, bool unlocked, bool hidden, int upgradeCost);
  // The buy flourish: particles, a constant haptic pulse, the colour picture filling in, then
  // the bought border.
  void UnlockAnimation();
  // Shows or hides the socket with the connector object just before it among its siblings (the
  // first child has none).
  void Enable();
  void Disable();
  // The connector object before this socket, or null.
  platform::GameObject* Connector() const;
  // The price as a label: "Free" for 0, else the gold glyph and the amount.
  static std::string CostLabel(int cost);

 private:
  void PaintTrail(bool lit);
};
