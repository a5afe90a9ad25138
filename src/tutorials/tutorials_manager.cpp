/*
 * Carries tutorials from template to stored completion. AddTutorial keeps inactive templates;
 * StartTutorial builds a separate live copy from a template's prefab and records it as active;
 * TutorialEnded clears that record and writes the completion to Prefs. The stored values then
 * decide which chain tutorial may start next, which ones a scene load re-opens and which features
 * Initialize unlocks. Templates and live copies are different objects, so they are matched by id
 * text, not by pointer.
 */
#include "tutorials/tutorials_manager.h"

#include <algorithm>

#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/storage/prefs.h"
#include "progression/features/unlockable_feature.h"
#include "services/analytics.h"
#include "services/analytics_events.h"
#include "toolkit/single_instance.h"
#include "tutorials/tutorial_object.h"

using com::Velmo::Tools::SingleInstance;

namespace {

// Ids are matched by text: a live copy carries its own id object, equal in text to its template's.
bool SameId(const TutorialsManager::UniqueID& a, const TutorialsManager::UniqueID& b) {
  return a.ToString() == b.ToString();
}

// Null entries are skipped, and with duplicate ids the first one wins. The result is -1 when
// nothing matches.
int IndexOf(const std::vector<TutorialObject*>& list, const TutorialsManager::UniqueID& id) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] && SameId(list[i]->tutorialID, id)) return static_cast<int>(i);
  return -1;
}

}  // namespace

TutorialsManager* TutorialsManager::Instance() {
  TutorialsManager* live = SingleInstance<TutorialsManager>::Find();
  if (!live) return nullptr;
  live->Initialize();
  // Looked up again instead of returning `live`, because Initialize may fail to claim the single
  // instance for the object found first.
  return SingleInstance<TutorialsManager>::Find();
}

std::string TutorialsManager::CompletionKey(const UniqueID& tutorialID) {
  return "TutorialComplete_" + tutorialID.ToString();
}

bool TutorialsManager::IsTutorialComplete(const UniqueID& tutorialID) {
  return platform::Prefs::GetInt(CompletionKey(tutorialID)) == 1;
}

void TutorialsManager::SaveTutorialCompletion(const UniqueID& tutorialID) {
  platform::Prefs::SetInt(CompletionKey(tutorialID), 1);
}

platform::Transform* TutorialsManager::TemplateHolder() {
  if (!templateHolder_) {
    // Inactive, so that no template ever wakes: templates are read, never run.
    templateHolder_ = platform::GameObject::Create("TutorialTemplates", transform());
    templateHolder_->SetActive(false);
  }
  return templateHolder_->transform();
}

TutorialObject* TutorialsManager::AddTutorial(const platform::Prefab& prefab, bool independent) {
  platform::GameObject* root = prefab ? platform::Instantiate(prefab, TemplateHolder()) : nullptr;
  // The `true` includes inactive objects in the search; without it nothing would be found, as the
  // template sits under the inactive holder.
  TutorialObject* tutorial = root ? root->GetComponentInChildren<TutorialObject>(true) : nullptr;
  if (!tutorial) {
    platform::Debug::LogError("TutorialsManager: the tutorial template " + prefab.name() + " holds no tutorial");
    if (root) platform::Object::Destroy(root);
    return nullptr;
  }
  // Kept on the template because StartTutorial builds the live copy from this prefab, not from the
  // template object.
  tutorial->prefab = prefab;
  (independent ? independentTutorials : tutorials).push_back(tutorial);
  return tutorial;
}

bool TutorialsManager::AllBasicTutorialsComplete() const {
  // A null entry counts as complete, so it cannot hold the chain back.
  return std::all_of(tutorials.begin(), tutorials.end(),
                     [](const TutorialObject* t) { return !t || IsTutorialComplete(t->tutorialID); });
}

TutorialObject* TutorialsManager::FindTemplate(const UniqueID& tutorialID) const {
  if (int i = IndexOf(tutorials, tutorialID); i >= 0) return tutorials[i];
  if (int i = IndexOf(independentTutorials, tutorialID); i >= 0) return independentTutorials[i];
  return nullptr;
}

// The tests run from stored state to the tutorial's own opinion, so CanStartTutorial is asked only
// once completion and chain order allow a start. With a chain A, B, C where just A is stored as 1,
// B passes the chain test, while C is stopped by B's 0.
bool TutorialsManager::CheckIfTutorialCanBeStarted(TutorialObject* tutorial) {
  if (!tutorial) {
    platform::Debug::LogError("Tutorial does not exist");
    return false;
  }
  if (IsTutorialComplete(tutorial->tutorialID)) return false;
  // Whatever is not in the independent list is held to the chain order.
  if (std::find(independentTutorials.begin(), independentTutorials.end(), tutorial) == independentTutorials.end()) {
    for (TutorialObject* earlier : tutorials) {
      if (earlier == tutorial) break;
      // A missing key reads 0 and blocks.
      if (earlier && platform::Prefs::GetInt(CompletionKey(earlier->tutorialID)) == 0) return false;
    }
  }
  return tutorial->CanStartTutorial();
}

void TutorialsManager::StartNextTutorial() {
  for (const auto* list : {&tutorials, &independentTutorials}) {
    // A copy: starting a tutorial may run code that touches the lists.
    const std::vector<TutorialObject*> candidates = *list;
    for (TutorialObject* tutorial : candidates) {
      if (!CheckIfTutorialCanBeStarted(tutorial)) continue;
      StartTutorial(tutorial->tutorialID);
      // One attempt per call: the search ends here even if StartTutorial declined because another
      // tutorial is running.
      return;
    }
  }
}

// Starting by id does not enforce the start conditions: a tutorial that is complete or still
// behind others in the chain starts all the same. A missing template or a running tutorial does
// stop it.
void TutorialsManager::StartTutorial(const UniqueID& tutorialID) {
  TutorialObject* found = FindTemplate(tutorialID);
  CheckIfTutorialCanBeStarted(found);  // for its log only
  if (!found) return;
  // Two tutorial screens at once would leave the first one unable to finish (it would no longer be
  // the active one): a start while one runs waits for the next offer.
  if (TutorialObject* running = activeTutorial.Get()) {
    platform::Debug::LogWarning("TutorialsManager: " + found->gameObject()->name + " waits; " +
                                running->gameObject()->name + " is running");
    return;
  }
  // Built without a parent, so the copy is not held inactive by the template holder. A prefab from
  // TutorialPrefab activates its root inside this call, so Awake runs before activeTutorial is
  // set.
  platform::GameObject* copy = platform::Instantiate(found->prefab);
  TutorialObject* live = copy ? copy->GetComponentInChildren<TutorialObject>(true) : nullptr;
  if (!live) {
    platform::Debug::LogError("TutorialsManager: the tutorial " + tutorialID.ToString() + " could not be built");
    if (copy) platform::Object::Destroy(copy);
    return;
  }
  // Recorded first, so that a tutorial ending itself inside its start is found as the active one.
  activeTutorial = live;
  live->StartTutorial();
}

void TutorialsManager::TutorialEnded(const UniqueID& tutorialID) {
  const int chainIndex = IndexOf(tutorials, tutorialID);
  const int independentIndex = chainIndex >= 0 ? -1 : IndexOf(independentTutorials, tutorialID);
  // Positions count from 0, with -1 for the list that does not hold the tutorial: the third of the
  // chain reports (2, -1), the first independent one (-1, 0). The event goes out before the check
  // below, so it is logged even for a tutorial that is not active.
  Analytics::LogEvent(FeatureStepCompleteEvent::TutorialStep(chainIndex, independentIndex));
  TutorialObject* active = activeTutorial.Get();
  if (!active || !SameId(active->tutorialID, tutorialID)) {
    platform::Debug::LogError("Tutorial ended is not the active tutorial");
    return;
  }
  activeTutorial.Reset();
  SaveTutorialCompletion(tutorialID);
}

// With A, B and C complete and only A a checkpoint, C and B are set back to 0 and the walk stops
// at A. Incomplete tutorials are passed over without ending the walk, and the independent list is
// left alone.
void TutorialsManager::ResetTempTutorials() {
  for (auto it = tutorials.rbegin(); it != tutorials.rend(); ++it) {
    TutorialObject* tutorial = *it;
    if (!tutorial || !IsTutorialComplete(tutorial->tutorialID)) continue;
    if (tutorial->savesProgress) return;
    platform::Prefs::SetInt(CompletionKey(tutorial->tutorialID), 0);
  }
}

void TutorialsManager::Initialize() {
  // The flag is set only after a successful claim, so an object that was refused neither
  // subscribes nor unlocks anything.
  if (initialized || !SingleInstance<TutorialsManager>::Claim(*this)) return;
  initialized = true;
  // The handler captures `this`, so the token is kept for OnDestroy to unsubscribe before the
  // object is gone.
  sceneLoadedToken_ = platform::SceneManager::sceneLoaded.Subscribe(
      [this](platform::Scene&, platform::LoadSceneMode) { ResetTempTutorials(); });
  for (const auto* list : {&tutorials, &independentTutorials}) {
    for (const TutorialObject* tutorial : *list) {
      // Brings unlocks into line with stored completions: a feature granted by a completed
      // tutorial but still locked is opened here.
      if (!tutorial || !IsTutorialComplete(tutorial->tutorialID)) continue;
      for (const std::string& feature : tutorial->FeaturesUnlocked())
        if (!UnlockableFeature::IsFeatureUnlocked(feature)) UnlockableFeature::UnlockFeature(feature);
    }
  }
}

void TutorialsManager::Awake() { Initialize(); }

void TutorialsManager::OnDestroy() {
  // A token of 0 means there is no subscription, as for a duplicate that was refused in
  // Initialize.
  if (sceneLoadedToken_) platform::SceneManager::sceneLoaded.Unsubscribe(sceneLoadedToken_);
  sceneLoadedToken_ = 0;
  SingleInstance<TutorialsManager>::Release(*this);
}
