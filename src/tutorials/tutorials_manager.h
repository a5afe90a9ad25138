#pragma once
// TutorialsManager: which tutorial may start, starting it, recording its completion, re-opening
// unfinished parts of the main chain after a scene load, and unlocking the features that completed
// tutorials grant.
//
// Two lists of templates: `tutorials`, the main chain (each waits until every earlier one has been
// completed), and `independentTutorials`, which do not wait for the chain. A template is an inactive
// copy of the tutorial's prefab kept under the manager's object (AddTutorial); starting a tutorial
// builds a live copy in the active scene, recorded as `activeTutorial` (a scene load destroys it, and
// it then reads as none: the tutorial stays incomplete and is offered again).
//
// Persisted: "TutorialComplete_" + id text = 1 when completed (set back to 0 when re-opened).
//
// Persistent manager: one instance for the whole run, its object survives scene loads, a later
// duplicate destroys its own object. Initialisation runs on first access or when the object first
// becomes active: add the templates before that (build the object inactive).
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/prefab.h"
#include "toolkit/unique_id.h"

class TutorialObject;

class TutorialsManager : public platform::Behaviour {
 public:
  using UniqueID = com::Velmo::Tools::UniqueID;

  bool initialized = false;
  // Templates (owned by the manager's object), in order.
  std::vector<TutorialObject*> tutorials;
  std::vector<TutorialObject*> independentTutorials;
  platform::Ref<TutorialObject> activeTutorial;

  // The remembered manager, else the one found in the loaded scenes (inactive included),
  // initialised; null when there is none.
  static TutorialsManager* Instance();

  // "TutorialComplete_" + the id's text.
  static std::string CompletionKey(const UniqueID& tutorialID);
  // The stored value is 1.
  static bool IsTutorialComplete(const UniqueID& tutorialID);
  static void SaveTutorialCompletion(const UniqueID& tutorialID);

  // Builds the template from `prefab` under the manager's object and appends it to the main chain
  // or to the independent list; null (error logged) when the prefab holds no TutorialObject.
  TutorialObject* AddTutorial(const platform::Prefab& prefab, bool independent);

  // Every tutorial of the main chain is complete (an empty chain is).
  bool AllBasicTutorialsComplete() const;
  bool IsATutorialActive() const { return static_cast<bool>(activeTutorial); }
  TutorialObject* GetCurrentTutorial() const { return activeTutorial.Get(); }

  // Starts the first tutorial of the chain that may start, else the first independent one. It does
  // not look whether one is running: tutorials that must not overlap ask IsATutorialActive.
  void StartNextTutorial();
  // Exists ("Tutorial does not exist" logged otherwise), is not complete, (chain only) every earlier
  // chain tutorial has a stored value other than 0, and its own CanStartTutorial() agrees.
  bool CheckIfTutorialCanBeStarted(TutorialObject* tutorial);
  // Finds the template by id (chain, then independent), builds its live copy in the active scene,
  // runs its StartTutorial() and records it as active. Nothing starts while another live tutorial
  // runs (its screen could then never finish).
  void StartTutorial(const UniqueID& tutorialID);
  // Reports the tutorial step, then, when `tutorialID` is the active tutorial's, stores its completion.
  void TutorialEnded(const UniqueID& tutorialID);
  // After every scene load: from the end of the chain backwards, completed tutorials are re-opened
  // until a completed checkpoint (savesProgress) is met.
  void ResetTempTutorials();

  // Once (guarded by `initialized`): keeps the object across scene loads, listens for scene loads
  // and unlocks every feature of every completed tutorial (chain, then independent) not unlocked yet.
  void Initialize();

  // The template with this id (chain, then independent); null when none.
  TutorialObject* FindTemplate(const UniqueID& tutorialID) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Transform* TemplateHolder();
  platform::GameObject* templateHolder_ = nullptr;
  platform::EventToken sceneLoadedToken_ = 0;
};
