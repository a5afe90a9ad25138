/*
 * Sets the badge and its flag before raising OnNotificationUpdate, so a listener reading
 * activeNotification finds the new value.
 */
#include "screens/menu/notification_container.h"

#include "platform/core/game_object.h"

void NotificationContainer::ShowNotification() {
  if (notificationObj) notificationObj->SetActive(true);
  activeNotification = true;
  OnNotificationUpdate.Invoke();
}

void NotificationContainer::HideNotification() {
  if (notificationObj) notificationObj->SetActive(false);
  activeNotification = false;
  OnNotificationUpdate.Invoke();
}
