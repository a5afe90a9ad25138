/*
 * Supplies the three steps that SteppedTutorial runs for a first small-talent purchase. Awake
 * caches the controls, and step 2 looks the socket up again if it was not there yet. For steps 2
 * and 3 the invisible button's plain forwarding is replaced by a listener that first checks which
 * talent the pop-up is open on.
 */
#include "tutorials/talents_tutorial.h"

#include <string>

#include "content/tutorial_data.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/routines/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "progression/features/feature_ids.h"
#include "progression/features/unlockable_feature.h"
#include "progression/talents_manager.h"
#include "screens/menu/bottom_bar.h"
#include "screens/menu/bottom_bar_button.h"
#include "screens/menu/talent_ui.h"
#include "screens/menu/talents_tab.h"
#include "screens/menu_scene.h"

using platform::Button;
using platform::SceneManager;

namespace {

// Steps 1 … 3; text k - 1 goes with step k.
constexpr SteppedTutorial::StepLook kStepLooks[TalentsTutorial::kSteps] = {
    {"talents button", {250, 250}, SteppedTutorial::kFirstStepTurn},
    {"first small-talent socket", {250, 250}, 0},
    {"pop-up upgrade button", {500, 500}, 0},
};

// Accepts null, so the result of FirstSocket can be passed straight in.
Button* SocketButton(const TalentUI* socket) {
  return socket ? socket->gameObject()->GetComponentInChildren<Button>(true) : nullptr;
}

// An active pop-up is not enough, since it may belong to another socket; the tab's selected talent
// must match too.
bool PopupOpenOn(const TalentsTab* tab, const TalentUI* socket) {
  return tab && socket && tab->popup && tab->popup->activeSelf() && tab->selectedTalent == socket;
}

}  // namespace

const std::vector<std::string>& TalentsTutorial::FeaturesUnlocked() const {
  return TutorialKindFeatures("TalentsTutorial");
}

bool TalentsTutorial::CanStartTutorial() {
  if (!SceneIs(kTutorialMenuScene)) return false;
  const TalentsManager* talents = TalentsManager::Instance();
  return talents && talents->SmallTalentsUnlocked() == 0;
}

TalentUI* TalentsTutorial::FirstSocket() const {
  if (!talentsTab) return nullptr;
  if (!talentsTab->smallTalentSockets.empty()) return talentsTab->smallTalentSockets.front();
  // The tab gathers its sockets when it wakes; before that, its line's first socket child.
  if (platform::Transform* line = talentsTab->smallTalentsParent)
    for (platform::Transform* child : line->children())
      if (TalentUI* socket = child->gameObject()->GetComponent<TalentUI>()) return socket;
  return nullptr;
}

void TalentsTutorial::Awake() {
  talentsButton = BarButton(wardkeep::MenuPage::Talents);
  talentsTab = SceneManager::FindObjectOfType<TalentsTab>(true);
  firstTalentButton = SocketButton(FirstSocket());
  if (talentsTab) popupUpgradeButton = talentsTab->popupUpgradeButton;
}

void TalentsTutorial::StartTutorial() {
  // Unlocked before the steps begin, so the feature is already open when step 1 sends the player
  // to its page.
  UnlockableFeature::UnlockFeature(kTalentsFeature);
  SteppedTutorial::StartTutorial();
}

// Steps count from 1 and the table from 0: step 3 reads entry 2. The step must be between 1 and
// kSteps.
const SteppedTutorial::StepLook& TalentsTutorial::Look(int step) const { return kStepLooks[step - 1]; }

Button* TalentsTutorial::Target(int step) {
  switch (step) {
    case 1:
      return talentsButton;
    case 2:
      if (!firstTalentButton) firstTalentButton = SocketButton(FirstSocket());
      return firstTalentButton;
    case 3:
      return popupUpgradeButton;
    default:
      return nullptr;
  }
}

Button* TalentsTutorial::LayStepButton(int step, Button* target) {
  Button* press = LayInvisibleButtonOn(target);
  if (step < 2) return press;
  // The pop-up's own moves must not undo the step: a second press on the socket would close the
  // pop-up the tab may already have opened on it, and a pop-up the tab has opened on another
  // socket since would buy that one.
  press->onClick.RemoveAllListeners();
  // The step's own listener is not lost by the clearing above, because ShowStep adds it after this
  // method returns.
  platform::Ref<Button> forward(target);
  press->onClick.AddListener([this, step, forward] {
    // Looked up at press time, so the checks below use the tab's current sockets.
    TalentUI* first = FirstSocket();
    if (step == 2) {
      // If the pop-up is already open on the first socket, the press is not forwarded, but the
      // step's own listener still moves the tutorial on.
      if (!PopupOpenOn(talentsTab, first))
        if (Button* socket = forward.Get()) socket->onClick.Invoke();
      return;
    }
    // When the pop-up is closed or shows another talent, it is opened on the first socket before
    // the buy is forwarded, so the purchase goes to the talent the tutorial points at.
    if (talentsTab && first && !PopupOpenOn(talentsTab, first)) talentsTab->ShowPopup(first);
    if (Button* buy = forward.Get()) buy->onClick.Invoke();
  });
  return press;
}
