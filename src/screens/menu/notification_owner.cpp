#include "screens/menu/notification_owner.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "screens/menu/notification_container.h"

void NotificationOwner::OnEnable() {
  if (!firstEnable_) return;
  firstEnable_ = false;
  if (notifications.empty()) ClearList();
  if (notificationsParent) {
    for (NotificationContainer* c : notificationsParent->GetComponentsInChildren<NotificationContainer>(true))
      if (std::find(notifications.begin(), notifications.end(), c) == notifications.end()) notifications.push_back(c);
  }
  SuscribeToChilds();
  CheckNotificationStatus();
}

void NotificationOwner::OnDestroy() {
  for (Subscription& s : subscriptions_)
    if (NotificationContainer* c = s.container.Get()) c->OnNotificationUpdate.Unsubscribe(s.token);
  subscriptions_.clear();
}

void NotificationOwner::ClearList() {
  notifications.clear();
  for (Subscription& s : subscriptions_)
    if (NotificationContainer* c = s.container.Get()) c->OnNotificationUpdate.Unsubscribe(s.token);
  subscriptions_.clear();
}

void NotificationOwner::SuscribeToChilds() {
  // Containers are raw pointers in the list (the talents tab fills it); the owner keeps safe
  // references of its own, so a container destroyed before it is simply skipped.
  for (NotificationContainer* c : notifications) {
    if (!c) continue;
    const bool already = std::any_of(subscriptions_.begin(), subscriptions_.end(),
                                     [c](const Subscription& s) { return s.container.Get() == c; });
    if (already) continue;
    subscriptions_.push_back({platform::Ref<NotificationContainer>(c),
                              c->OnNotificationUpdate.Subscribe([this] { CheckNotificationStatus(); })});
  }
}

void NotificationOwner::CheckNotificationStatus() {
  // The list decides which containers count; the subscriptions tell which of them still live.
  bool any = false;
  for (const Subscription& s : subscriptions_) {
    const NotificationContainer* c = s.container.Get();
    if (!c || !c->activeNotification) continue;
    if (std::find(notifications.begin(), notifications.end(), c) == notifications.end()) continue;
    any = true;
    break;
  }
  if (notificationObj) notificationObj->SetActive(any);
}
