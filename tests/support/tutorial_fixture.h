#pragma once
// Helpers for tests of the guided tutorials: an authored tutorial, a manager over some, and the
// autoplay bot's way of following one.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/tutorial_data.h"
#include "platform/core/game_object.h"
#include "support/test_world.h"
#include "tutorials/tutorial_object.h"
#include "tutorials/tutorial_prefab.h"
#include "tutorials/tutorials_manager.h"

namespace wktest {

// A tutorial of `kind` with the id text `id` and one placeholder text ("Text 0", …) per text step
// the kind shows.
inline TutorialData AuthoredTutorial(const std::string& id, std::string_view kind) {
  TutorialData data;
  data.id = com::Velmo::Tools::UniqueID(id);
  data.kind = std::string(kind);
  if (const TutorialKind* k = FindTutorialKind(kind))
    for (int i = 0; i < k->texts; ++i) data.texts.push_back("Text " + std::to_string(i));
  return data;
}

// A manager over `chain` and `independent`; `beforeStart` may add more before its start-up runs.
inline TutorialsManager* MakeTutorialsManager(const std::vector<TutorialData>& chain,
                                              const std::vector<TutorialData>& independent,
                                              const std::function<void(TutorialsManager&)>& beforeStart = {}) {
  platform::GameObject* go = platform::GameObject::Create("TutorialsManager");
  go->SetActive(false);
  auto* manager = go->AddComponent<TutorialsManager>();
  if (beforeStart) beforeStart(*manager);
  for (const TutorialData& data : chain) manager->AddTutorial(TutorialPrefab(data), false);
  for (const TutorialData& data : independent) manager->AddTutorial(TutorialPrefab(data), true);
  go->SetActive(true);
  return manager;
}

// What the autoplay bot does: up to `tries` times, 0.6 s of real time, then the running tutorial's
// highlighted action; true once it acted.
inline bool FollowTutorial(TestWorld& world, const TutorialsManager& manager, int tries = 5) {
  for (int i = 0; i < tries; ++i) {
    world.Step(0.6);
    if (TutorialObject* t = manager.GetCurrentTutorial(); t && t->PerformHighlightedAction()) return true;
  }
  return false;
}

}  // namespace wktest
