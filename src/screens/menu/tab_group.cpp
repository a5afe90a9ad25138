/*
 * Keeps one tab's content visible at a time. The first enable subscribes to each tab and hides it,
 * and from then on button presses arrive in OnTabSelected.
 */
#include "screens/menu/tab_group.h"

#include "screens/menu/tab.h"

void TabGroup::OnEnable() {
  // Later enables keep the current tab and don't add second listeners.
  if (!firstEnable_) return;
  firstEnable_ = false;
  for (Tab* tab : tabs) {
    if (!tab) continue;
    Subscribe(tab);
    tab->Deselect();
  }
  if (selectedTab) OnTabSelected(selectedTab);
}

void TabGroup::OnDestroy() {
  // The tabs may outlive the group: their buttons must not call into it any more.
  for (Subscription& s : subscriptions_)
    if (Tab* tab = s.tab.Get()) tab->Unsubscribe(s.token);
  subscriptions_.clear();
}

void TabGroup::Subscribe(Tab* tab) {
  if (!tab) return;
  // Must come before tab->Subscribe, which adds no listener while the button is unknown.
  tab->LookUpParts();
  tab->tabGroup = this;
  subscriptions_.push_back({platform::Ref<Tab>(tab), tab->Subscribe([this](Tab* t) { OnTabSelected(t); })});
}

void TabGroup::OnTabSelected(Tab* tab) {
  if (!tab) return;
  if (selectedTab) selectedTab->Deselect();
  // `selectedTab` is still the old tab here, so the new one is deselected too; Select must
  // therefore come last. Pressing the current tab again hides and reshows its content, scrolled to
  // the top.
  ResetTabs();
  selectedTab = tab;
  tab->Select();
}

void TabGroup::ResetTabs() {
  for (Tab* tab : tabs)
    if (tab && tab != selectedTab) tab->Deselect();
}
