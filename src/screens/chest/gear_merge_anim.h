#pragma once
// GearMergeAnim: the full-screen presentation of three items merging into one. Show() puts the
// three tiles back at their home places, fills the four tiles and the result's title and stats,
// fades in, and 0.2 s later plays the merge (the three shake, rush together and flash; the
// result pops out, then its title and stats). 3.7 s after Show the animation is complete and the
// tap-to-continue prompt shows; Tapped() then hides the presentation. No rule of the game starts
// it yet; it is built hidden and reused.
#include <array>

#include "platform/core/math.h"
#include "toolkit/cached_references.h"

namespace platform {
class CanvasGroup;
class Image;
class Text;
}  // namespace platform
class GearItemElement;
struct ItemData;

class GearMergeAnim : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr float kMergeDelay = 0.2f;  // after the fade-in
  static constexpr float kCompleteAfter = 3.7f;

  GearItemElement* item1 = nullptr;
  GearItemElement* item2 = nullptr;
  GearItemElement* item3 = nullptr;
  GearItemElement* resultItem = nullptr;
  platform::CanvasGroup* canvasGroup = nullptr;
  platform::Image* flash = nullptr;  // the merge effect's white-out
  platform::Image* glow = nullptr;   // behind the result
  bool animationCompleted = false;
  platform::Text* tapToContinueTXT = nullptr;
  platform::GameObject* attackObj = nullptr;
  platform::GameObject* healthObj = nullptr;
  platform::Text* newItemTitleTXT = nullptr;
  platform::Text* attackTXT = nullptr;
  platform::Text* healthTXT = nullptr;
  std::array<platform::Vector2, 3> itemPositions{};
  bool posSaved = false;
  platform::Image* background = nullptr;

  void Show(const ItemData& item1, const ItemData& item2, const ItemData& item3, const ItemData& resultItem);
  void Tapped();

 private:
  platform::Routine _Show();
  void PlayMerge();
  platform::RoutineHandle _showRoutine;
};

namespace wardkeep {

// The presentation on its own canvas above the menu, hidden until Show.
GearMergeAnim* CreateGearMergeAnim();

}  // namespace wardkeep
