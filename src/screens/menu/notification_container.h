#pragma once
// NotificationContainer: one red-dot badge source (a talent slot, an upgrade card, the daily
// calendar, ...). NotificationOwner aggregates containers into one badge.
#include "platform/core/event.h"
#include "toolkit/cached_references.h"

class NotificationContainer : public com::Velmo::Tools::CachedReferences {
 public:
  platform::GameObject* notificationObj = nullptr;  // the badge object; may be null
  bool activeNotification = false;
  platform::Event<> OnNotificationUpdate;

  void ShowNotification();
  void HideNotification();
};
