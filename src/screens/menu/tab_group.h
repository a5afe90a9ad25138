#pragma once
// TabGroup: tabs of which one at a time shows its content. When first enabled the group takes
// each tab in `tabs` (sets its group, listens to its button) and deselects it, then selects
// `selectedTab` if one is set.
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "toolkit/cached_references.h"

class Tab;

class TabGroup : public com::Velmo::Tools::CachedReferences {
 public:
  std::vector<Tab*> tabs;
  platform::Color tabIdle{0.55f, 0.52f, 0.62f, 1};
  platform::Color tabActive{1, 1, 1, 1};
  Tab* selectedTab = nullptr;  // the tab shown first; may be null

  void Subscribe(Tab* tab);
  // Deselects the current tab and every other one, then selects `tab`.
  void OnTabSelected(Tab* tab);
  // Deselects every tab but `selectedTab`.
  void ResetTabs();

  void OnEnable() override;
  void OnDestroy() override;

 private:
  struct Subscription {
    platform::Ref<Tab> tab;
    platform::EventToken token;
  };
  std::vector<Subscription> subscriptions_;
  bool firstEnable_ = true;
};
