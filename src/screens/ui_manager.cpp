/*
 * Hides the card selection screen on waking, if one is assigned.
 */
#include "screens/ui_manager.h"

#include "skills/card_selection_ui.h"

void UIManager::Awake() {
  if (cardSelectionUI) cardSelectionUI->gameObject()->SetActive(false);
}
