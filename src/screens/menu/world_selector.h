#pragma once
// WorldSelector: the pop-up list of world cards, one page per world in a snapping horizontal
// list. The cards are made from `worldSelectorOptionObj` the first time the selector is shown; each
// showing refreshes them and opens the list on the selected world. Each frame the card of the
// list's page is highlighted and `selectBtn` is clickable iff that world is unlocked; SelectPressed
// selects it, hides the selector and refreshes the battle tab's card.
#include <vector>

#include "platform/core/prefab.h"
#include "toolkit/cached_references.h"

namespace platform {
class Button;
class HorizontalScrollSnap;
}  // namespace platform
class BattleTab;
class WorldSelectorOption;

class WorldSelector : public com::Velmo::Tools::CachedReferences {
 public:
  platform::HorizontalScrollSnap* scrollSnap = nullptr;  // the cards go into its content
  platform::Prefab worldSelectorOptionObj;               // one card; a WorldSelectorOption on its root
  platform::Transform* contentPivot = nullptr;           // the pop-up's frame, popped in when shown
  platform::Button* selectBtn = nullptr;
  BattleTab* battleTab = nullptr;
  int selectedPanel = -1;
  std::vector<WorldSelectorOption*> options;

  void SelectPressed();
  void Close();
  // Highlights the selected card, dims the others, and sets the select button.
  void UpdatePanels();

  void OnEnable() override;
  void Update() override;

 private:
  bool built_ = false;
};
