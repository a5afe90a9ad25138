#pragma once
// The battle tutorials over the real battle: the quiet battle of the tower tests (spawner off,
// towers built through the castle) built in a scene of the test's choice ("GameScene" unless it
// says otherwise), with a TutorialsManager over tutorial records made here (one per kind, with as
// many texts as the kind shows) and the real tutorial prefabs.
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "battle/player_experience_handler.h"
#include "content/tutorial_data.h"
#include "platform/app/input.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/storage/prefs.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "screens/menu_scene.h"
#include "toolkit/time_manager.h"
#include "towers/tower_fixture.h"
#include "tutorials/guided_tutorial.h"
#include "tutorials/tutorial_prefab.h"
#include "tutorials/tutorials_manager.h"

namespace wktest {

class BattleTutorialTest : public TowerTest {
 protected:
  void SetUp() override {
    TowerTest::SetUp();
    platform::EventSystem::Install();
    platform::EventSystem::Reset();
  }
  void TearDown() override {
    platform::EventSystem::Reset();
    platform::Input::Clear();
    // Scene builders outlive the test: the game's own are put back.
    wardkeep::RegisterGameScene();
    wardkeep::RegisterMenuScene();
    TowerTest::TearDown();
  }

  // Makes `name` the active scene (empty); call before building anything, which then lives in it.
  static void EnterScene(const std::string& name) {
    platform::SceneManager::RegisterScene(name, [](platform::Scene&) {});
    platform::SceneManager::LoadScene(name);
  }

  static std::string Id(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "44444444-0000-0000-0000-%012d", n);
    return text;
  }
  // A record of `kind` with id Id(n) and "text 0", "text 1", … as its texts.
  static TutorialData Data(const std::string& kind, int n) {
    TutorialData data;
    data.id = com::Velmo::Tools::UniqueID(Id(n));
    data.kind = kind;
    const TutorialKind* k = FindTutorialKind(kind);
    for (int i = 0; k && i < k->texts; ++i) data.texts.push_back("text " + std::to_string(i));
    return data;
  }

  // The manager over the chain kinds (ids 1, 2, …) then the independent ones (ids 101, 102, …).
  TutorialsManager* MakeManager(const std::vector<std::string>& chain, const std::vector<std::string>& independent) {
    platform::GameObject* go = platform::GameObject::Create("TutorialsManager");
    go->SetActive(false);
    manager = go->AddComponent<TutorialsManager>();
    for (size_t i = 0; i < chain.size(); ++i)
      manager->AddTutorial(TutorialPrefab(Data(chain[i], static_cast<int>(i) + 1)), false);
    for (size_t i = 0; i < independent.size(); ++i)
      manager->AddTutorial(TutorialPrefab(Data(independent[i], static_cast<int>(i) + 101)), true);
    go->SetActive(true);
    return manager;
  }

  // Starts the template's tutorial through the manager; the live copy, as type T.
  template <class T>
  T* Start(const TutorialObject* tutorialTemplate) {
    manager->StartTutorial(tutorialTemplate->tutorialID);
    return dynamic_cast<T*>(manager->GetCurrentTutorial());
  }

  // A tower that never shoots (only the tutorial moves it).
  Tower* AddIdleTower() {
    TowerData& data = AddTowerData(TowerKind::Shooting, ProjectileKind::Straight, 1);
    data.levels[0].attackData.attackCooldown = 1000;
    Tower* t = Build(data);
    world.StepFrame();
    return t;
  }

  // Sets the battle's level-ups (the tutorials count them).
  void SetBattleLevel(int level) { battle.experienceHandler->level = level; }

  static bool Shown(const platform::Component* part) { return part && part->gameObject()->activeInHierarchy(); }
  static bool Shown(const platform::GameObject* go) { return go && go->activeInHierarchy(); }
  static bool Complete(const TutorialObject* t) { return TutorialsManager::IsTutorialComplete(t->tutorialID); }
  static std::vector<std::string> Reasons() { return com::Velmo::Tools::TimeManager::GetReasonsForPause(); }

  TutorialsManager* manager = nullptr;
};

}  // namespace wktest
