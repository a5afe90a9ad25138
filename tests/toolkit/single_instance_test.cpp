/*
 * Tests the helper that keeps one live component of a type. A small component claims the slot in
 * Awake and releases it in OnDestroy, and the tests then look it up across a scene load, while
 * inactive and while being destroyed.
 */
#include "toolkit/single_instance.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "support/test_world.h"

namespace {

using com::Velmo::Tools::SingleInstance;
using platform::GameObject;
using platform::SceneManager;

struct Manager : platform::Behaviour {
  void Awake() override { SingleInstance<Manager>::Claim(*this); }
  void OnDestroy() override { SingleInstance<Manager>::Release(*this); }
};

class SingleInstanceTest : public wktest::WorldTest {};

TEST_F(SingleInstanceTest, FirstClaimSurvivesLoadsAndADuplicateDestroysItself) {
  // The scene's builder makes a second Manager on load, whose Awake finds the slot already
  // claimed.
  SceneManager::RegisterScene("Other", [](platform::Scene&) { GameObject::Create("dup")->AddComponent<Manager>(); });
  Manager* first = GameObject::Create("first")->AddComponent<Manager>();
  EXPECT_EQ(SingleInstance<Manager>::Find(), first);
  SceneManager::LoadScene("Other");
  world.StepFrames(2);
  EXPECT_EQ(SingleInstance<Manager>::Find(), first);
  EXPECT_EQ(SceneManager::FindObjectsOfType<Manager>(true).size(), 1u);
}

TEST_F(SingleInstanceTest, FindsAnInactiveOneAndSkipsOneBeingDestroyed) {
  GameObject* inactive = GameObject::Create("inactive");
  // Deactivated before the component is added, so Awake has not run and nothing is claimed; Find
  // has to search for it.
  inactive->SetActive(false);
  Manager* sleeping = inactive->AddComponent<Manager>();
  EXPECT_EQ(SingleInstance<Manager>::Find(), sleeping) << "found before its Awake";

  // Destruction is not finished until a later frame, so the old object still exists here and
  // FindOrCreate must pass over it.
  platform::Destroy(inactive);
  Manager* next = SingleInstance<Manager>::FindOrCreate("fresh");
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, sleeping);
  EXPECT_EQ(next->gameObject()->name, "fresh");
  world.StepFrame();
  EXPECT_EQ(SingleInstance<Manager>::Find(), next);
}

}  // namespace
