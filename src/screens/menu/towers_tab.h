#pragma once
// TowersTab: the menu's towers page. Two sub-tabs list the collection's towers and passives, each
// split into unlocked and locked cards; a card opens the detail pop-up with the upgrade button.
#include "toolkit/cached_references.h"

class BottomBarButton;

class TowersTab : public com::Velmo::Tools::CachedReferences {
 public:
  // The page's bottom-bar button: while the tab is enabled, its selection refreshes the tab. Set
  // by the menu once the bar exists.
  BottomBarButton* bottomBarButton = nullptr;

  // Refills both collections from the collection manager and shows the towers sub-tab.
  void Selected();
};
