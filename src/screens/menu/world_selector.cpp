/*
 * Builds the cards of the world pop-up once, then on each showing refreshes them, opens the list
 * on the selected world and pops the frame in. While it is open, Update watches the list's page
 * and reworks the highlight and the button only when the page changes. The shared state is
 * selectedPanel, an index into options that UpdatePanels and SelectPressed both check against the
 * range before use.
 */
#include "screens/menu/world_selector.h"

#include "content/world_data_scriptable.h"
#include "platform/core/debug.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_snap.h"
#include "progression/level_manager.h"
#include "screens/menu/battle_tab.h"
#include "screens/menu/world_selector_option.h"

using namespace platform;

void WorldSelector::OnEnable() {
  LevelManager* levels = LevelManager::Instance();
  if (!levels || !scrollSnap) return;
  if (!built_) {
    // Set before the loop, so a card that fails is logged once and not tried again at the next
    // showing.
    built_ = true;
    Transform* cards = scrollSnap->content ? scrollSnap->content.Get() : scrollSnap->transform();
    for (const WorldDataScriptable* world : levels->worlds) {
      GameObject* card = Instantiate(worldSelectorOptionObj, cards);
      WorldSelectorOption* option = card ? card->GetComponent<WorldSelectorOption>() : nullptr;
      if (!option) {
        Debug::LogError("WorldSelector: the card template has no WorldSelectorOption");
        if (card) Destroy(card);
        continue;
      }
      option->relatedData = world;
      options.push_back(option);
    }
  }
  // Unlocks and progress may have changed since the cards were last shown. Each card keeps its
  // own world, so a card that could not be made shifts nothing.
  int selectedCard = 0;
  for (size_t i = 0; i < options.size(); ++i) {
    options[i]->UpdateWorld(options[i]->relatedData);
    if (options[i]->relatedData == levels->GetSelectedWorld()) selectedCard = static_cast<int>(i);
  }
  scrollSnap->Refresh();
  // A selected world without a card leaves selectedCard at 0, the first page. UpdatePanels is
  // called directly below because Update reacts only to a change of page.
  scrollSnap->GoToScreen(selectedCard, true);
  selectedPanel = scrollSnap->CurrentPage();
  UpdatePanels();
  if (contentPivot) {
    // A pop-in still running from an earlier showing would fight the new one that starts from
    // scale 0.
    DOKill(contentPivot);
    contentPivot->SetLocalScale({0, 0, 0});
    DOScale(contentPivot, 1.0f, 0.3f).SetEase(Ease::OutBack).SetUpdate(true);
  }
}

void WorldSelector::Update() {
  if (!scrollSnap) return;
  const int page = scrollSnap->CurrentPage();
  if (page == selectedPanel) return;
  selectedPanel = page;
  UpdatePanels();
}

void WorldSelector::UpdatePanels() {
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    if (i == selectedPanel)
      options[i]->SetSelected();
    else
      options[i]->SetUnselected();
  }
  const bool valid = selectedPanel >= 0 && selectedPanel < static_cast<int>(options.size());
  const WorldDataScriptable* world = valid ? options[selectedPanel]->relatedData : nullptr;
  if (selectBtn) selectBtn->SetInteractable(world && world->WorldUnlocked());
}

void WorldSelector::SelectPressed() {
  const bool valid = selectedPanel >= 0 && selectedPanel < static_cast<int>(options.size());
  const WorldDataScriptable* world = valid ? options[selectedPanel]->relatedData : nullptr;
  LevelManager* levels = LevelManager::Instance();
  if (!world || !world->WorldUnlocked() || !levels) return;
  // Goes through the world's ID, because a card's position differs from its world's index once a
  // card before it was skipped.
  levels->SetSelectedWorld(levels->GetWorldIndex(world->worldID));
  Close();
  if (battleTab) battleTab->UpdateMenuSelectedWorld();
}

void WorldSelector::Close() { gameObject()->SetActive(false); }
