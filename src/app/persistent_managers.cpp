#include "app/persistent_managers.h"

#include "platform/core/game_object.h"
#include "progression/level_manager.h"
#include "progression/player_data.h"
#include "progression/talents_manager.h"
#include "progression/towers_manager.h"
#include "screens/effects/sound_manager.h"
#include "screens/menu/insta_shop_prefab.h"
#include "screens/menu/offer_popup.h"
#include "screens/menu/unlock_presentation_prefab.h"
#include "screens/options_panel.h"
#include "services/ads_manager.h"
#include "services/analytics.h"
#include "skills/testing_object.h"
#include "toolkit/time_manager.h"
#include "tutorials/tutorial_prefab.h"
#include "tutorials/tutorials_manager.h"

namespace wardkeep {
namespace {

template <class T>
void Create(const char* name) {
  platform::GameObject::Create(name)->AddComponent<T>();
}

}  // namespace

void SkipAllTutorials() {
  TestingObject* testing = TestingObject::Instance();
  if (!testing) testing = platform::GameObject::Create("TestingObject")->AddComponent<TestingObject>();
  testing->skipTutorials = true;
  testing->DisableAllTutorials();
}

void CreatePersistentManagers() {
  // Order matters: the wallet and the content-backed managers come before anything that reads them.
  Create<com::Velmo::Tools::TimeManager>("TimeManager");
  Create<PlayerData>("PlayerData");
  Create<LevelManager>("LevelManager");
  Create<TowersManager>("TowersManager");
  if (TowersManager* towers = TowersManager::Instance()) {
    towers->towerOpeningPresentation = NewTowerAnimPrefab();
    towers->passiveUnlockPresentation = NewPassiveAnimPrefab();
  }
  Create<TalentsManager>("TalentsManager");
  Create<AdsManager>("AdsManager");
  Create<Analytics>("Analytics");
  Create<SoundManager>("SoundManager");
  // Built inactive: the authored templates are in place before its start-up unlocks the features of
  // completed tutorials.
  {
    platform::GameObject* go = platform::GameObject::Create("TutorialsManager");
    go->SetActive(false);
    AddContentTutorials(*go->AddComponent<TutorialsManager>());
    go->SetActive(true);
  }
  NukeOfferPopup::startNextTutorial = [] {
    if (TutorialsManager* tutorials = TutorialsManager::Instance()) tutorials->StartNextTutorial();
  };
  // Wherever the player lacks a currency, its quick shop opens; they live for the whole run.
  BuildInstaShops();
  // A stored "off" for music, sounds or vibration holds from the first frame.
  OptionsPanel::ApplyStoredSettings();
}

}  // namespace wardkeep
