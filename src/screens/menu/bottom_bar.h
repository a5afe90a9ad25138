#pragma once
// BottomBar: the menu's row of page buttons. Button i shows page tabs[i] and hides the others;
// when first enabled the bar selects button 2 (the battle page). The guided tutorials find the
// buttons by index (1 towers, 2 battle, 3 hunts, 4 talents).
#include <vector>

#include "toolkit/cached_references.h"

class BottomBarButton;

class BottomBar : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr int kFirstSelected = 2;

  std::vector<BottomBarButton*> buttons;
  std::vector<platform::GameObject*> tabs;  // same length and order as buttons
  int selectedButtonIndex = -1;

  // Nothing when `index` is already selected (no animation, no OnSelected); an index outside the
  // buttons is logged and ignored.
  void SelectButton(int index);

  void OnEnable() override;

 private:
  bool firstEnable_ = true;
};
