#pragma once
// NotificationOwner: one badge over many (a bottom-bar button's over its page). Its badge is shown
// while at least one of its containers shows its own. When first enabled it keeps the containers
// already listed (the talents tab fills the list itself), adds every container below
// `notificationsParent` (inactive ones included) and follows their updates.
#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "toolkit/cached_references.h"

class NotificationContainer;

class NotificationOwner : public com::Velmo::Tools::CachedReferences {
 public:
  std::vector<NotificationContainer*> notifications;
  platform::GameObject* notificationObj = nullptr;      // the owner's badge
  platform::GameObject* notificationsParent = nullptr;  // optional

  // Starts a new, empty list.
  void ClearList();
  // Follows each listed container's OnNotificationUpdate.
  void SuscribeToChilds();
  // Badge shown iff a followed container is showing its own (a destroyed one counts as not).
  void CheckNotificationStatus();

  void OnEnable() override;
  void OnDestroy() override;

 private:
  struct Subscription {
    platform::Ref<NotificationContainer> container;
    platform::EventToken token;
  };
  std::vector<Subscription> subscriptions_;
  bool firstEnable_ = true;
};
