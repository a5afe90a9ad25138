/*
 * Switches the menu between its pages by marking one button selected and showing the page at the
 * same index. The buttons must be filled in before the first enable, which spends the one
 * automatic selection; later enables keep the current page.
 */
#include "screens/menu/bottom_bar.h"

#include <string>

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "screens/menu/bottom_bar_button.h"

void BottomBar::OnEnable() {
  if (!firstEnable_) return;
  firstEnable_ = false;
  if (buttons.empty()) return;
  SelectButton(kFirstSelected < static_cast<int>(buttons.size()) ? kFirstSelected
                                                                 : static_cast<int>(buttons.size()) - 1);
}

void BottomBar::SelectButton(int index) {
  if (index == selectedButtonIndex) return;
  if (index < 0 || index >= static_cast<int>(buttons.size())) {
    platform::Debug::LogError("BottomBar: no button " + std::to_string(index) + " (it has " +
                              std::to_string(buttons.size()) + ")");
    return;
  }
  selectedButtonIndex = index;
  // Every button is told its state, not just the two that change. SetSelected raises OnSelected
  // before the matching page is activated below.
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    if (BottomBarButton* button = buttons[static_cast<size_t>(i)]) {
      if (i == index)
        button->SetSelected();
      else
        button->SetUnselected();
    }
    if (i < static_cast<int>(tabs.size()) && tabs[static_cast<size_t>(i)])
      tabs[static_cast<size_t>(i)]->SetActive(i == index);
  }
}
