#include "screens/menu/notification_owner.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "screens/menu/notification_container.h"
#include "support/test_world.h"

namespace wktest {
namespace {

using platform::GameObject;

// An owner whose badge starts shown, over a parent holding containers (one on an inactive child).
class NotificationOwnerTest : public WorldTest {
 protected:
  void SetUp() override {
    badge = GameObject::Create("Badge");
    parent = GameObject::Create("Page");
    for (int i = 0; i < 2; ++i) containers[i] = AddContainer(parent->transform());
    GameObject* hidden = GameObject::Create("Hidden", parent->transform());
    hidden->SetActive(false);
    containers[2] = AddContainer(hidden->transform());
  }
  static NotificationContainer* AddContainer(platform::Transform* parent) {
    GameObject* go = GameObject::Create("Slot", parent);
    auto* c = go->AddComponent<NotificationContainer>();
    c->notificationObj = GameObject::Create("Dot", go->transform());
    return c;
  }
  NotificationOwner* MakeOwner(GameObject* notificationsParent) {
    GameObject* go = GameObject::Create("Owner");
    go->SetActive(false);
    auto* owner = go->AddComponent<NotificationOwner>();
    owner->notificationObj = badge;
    owner->notificationsParent = notificationsParent;
    go->SetActive(true);
    return owner;
  }

  GameObject* badge = nullptr;
  GameObject* parent = nullptr;
  NotificationContainer* containers[3] = {};
};

TEST_F(NotificationOwnerTest, WithoutContainersTheBadgeIsHidden) {
  NotificationOwner* owner = MakeOwner(nullptr);
  EXPECT_TRUE(owner->notifications.empty());
  EXPECT_FALSE(badge->activeSelf());
}

TEST_F(NotificationOwnerTest, TheBadgeIsShownWhileAnyContainerShowsItsOwn) {
  NotificationOwner* owner = MakeOwner(parent);
  EXPECT_EQ(owner->notifications.size(), 3u) << "inactive containers below the parent are collected";
  EXPECT_FALSE(badge->activeSelf());

  containers[2]->ShowNotification();
  EXPECT_TRUE(badge->activeSelf());
  containers[0]->ShowNotification();
  containers[2]->HideNotification();
  EXPECT_TRUE(badge->activeSelf()) << "one is still shown";
  containers[0]->HideNotification();
  EXPECT_FALSE(badge->activeSelf());
}

TEST_F(NotificationOwnerTest, AListFilledBeforeStartIsKeptAndNotDoubled) {
  containers[1]->activeNotification = true;
  GameObject* go = GameObject::Create("Owner");
  go->SetActive(false);
  auto* owner = go->AddComponent<NotificationOwner>();
  owner->notificationObj = badge;
  owner->notifications = {containers[1]};
  owner->notificationsParent = parent;
  go->SetActive(true);
  EXPECT_EQ(owner->notifications.size(), 3u);
  EXPECT_TRUE(badge->activeSelf()) << "checked once at the start";
}

TEST_F(NotificationOwnerTest, ADestroyedContainerNoLongerCounts) {
  MakeOwner(parent);
  containers[0]->ShowNotification();
  ASSERT_TRUE(badge->activeSelf());
  platform::Object::Destroy(containers[0]->gameObject());
  world.StepFrame();
  containers[1]->HideNotification();  // any update makes the owner look again
  EXPECT_FALSE(badge->activeSelf());
}

}  // namespace
}  // namespace wktest
