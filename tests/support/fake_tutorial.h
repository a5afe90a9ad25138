#pragma once
// A tutorial for tests of the framework: features, start answer and calls are set and read by
// the test (through a shared record, since the manager builds copies from the prefab).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/prefab.h"
#include "tutorials/tutorial_object.h"

namespace wktest {

struct FakeTutorialRecord {
  std::vector<std::string> features;
  bool canStart = true;
  bool savesProgress = true;
  bool endOnStart = false;  // the live copy ends itself inside its StartTutorial
  int starts = 0;           // StartTutorial calls on live copies
  int startChecks = 0;      // CanStartTutorial calls (templates)
};

class FakeTutorial : public TutorialObject {
 public:
  std::shared_ptr<FakeTutorialRecord> record;
  const std::vector<std::string>& FeaturesUnlocked() const override { return record->features; }
  bool CanStartTutorial() override {
    ++record->startChecks;
    return record->canStart;
  }
  void StartTutorial() override {
    ++record->starts;
    if (record->endOnStart) EndTutorial();
  }
};

// A prefab whose copies carry a FakeTutorial with `id` (a GUID text) over `record`.
inline platform::Prefab FakeTutorialPrefab(const std::string& id, std::shared_ptr<FakeTutorialRecord> record) {
  return platform::Prefab("FakeTutorial " + id, [id, record](platform::Transform* parent) {
    platform::GameObject* go = platform::GameObject::Create("FakeTutorial", parent);
    auto* tutorial = go->AddComponent<FakeTutorial>();
    tutorial->tutorialID = com::Velmo::Tools::UniqueID(id);
    tutorial->savesProgress = record->savesProgress;
    tutorial->record = record;
    return go;
  });
}

}  // namespace wktest
