#pragma once
// TutorialsManager, reduced to what the rest of the game needs before the tutorial framework
// exists: the two tutorial lists, the persisted completion key and the unlocking of the features
// granted by completed tutorials. Starting, chaining and re-opening tutorials come with the
// framework; each tutorial here is only its id and the features it unlocks.
//
// Persistent manager: one instance for the whole run, its object survives scene loads, a later
// duplicate destroys its own object. Initialisation runs when the object first becomes active:
// fill the lists before that (build the object inactive).
#include <deque>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "toolkit/unique_id.h"

class TutorialsManager : public platform::Behaviour {
 public:
  using UniqueID = com::Velmo::Tools::UniqueID;

  // What the manager knows of a tutorial template.
  struct Tutorial {
    UniqueID tutorialID;
    std::vector<std::string> featuresUnlocked;
  };

  bool initialized = false;
  // The main chain, in order, and the tutorials that do not wait for it. Deques keep each
  // tutorial (and its id) at a stable address as entries are added.
  std::deque<Tutorial> tutorials;
  std::deque<Tutorial> independentTutorials;

  // The remembered manager, else the one found in the loaded scenes (inactive included),
  // initialised; null when there is none.
  static TutorialsManager* Instance();

  // "TutorialComplete_" + the id's text.
  static std::string CompletionKey(const UniqueID& tutorialID);
  // The stored value is 1.
  static bool IsTutorialComplete(const UniqueID& tutorialID);
  static void SaveTutorialCompletion(const UniqueID& tutorialID);

  // Every tutorial of the main chain is complete (an empty chain is).
  bool AllBasicTutorialsComplete() const;

  // Once (guarded by `initialized`): keeps the object across scene loads and unlocks every
  // feature of every completed tutorial (main chain, then independent) that is not unlocked yet.
  void Initialize();

  void Awake() override;
  void OnDestroy() override;

 private:
};
