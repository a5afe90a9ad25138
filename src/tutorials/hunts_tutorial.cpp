/*
 * Leads the player through the menu to a started hunt by moving one set of rings, a hand and an
 * invisible button from control to control. Awake gathers the controls, StartTutorial steps aside
 * if one is missing, and _Steps then relies on them without checking again. The invisible button
 * is both input and signal: each step's listener hides it, and most waits watch for that. The
 * steps run as a single coroutine, while the tutorial's end comes from the listener of the last
 * press.
 */
#include "tutorials/hunts_tutorial.h"

#include "content/hunt.h"
#include "content/tutorial_data.h"
#include "content/world_data_scriptable.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/routines/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/features/feature_ids.h"
#include "progression/features/unlockable_feature.h"
#include "progression/level_manager.h"
#include "progression/player_data.h"
#include "screens/menu/bottom_bar.h"
#include "screens/menu/bottom_bar_button.h"
#include "screens/menu/hunt_banner_ui.h"
#include "screens/menu/hunts_tab.h"
#include "tutorials/tutorials_manager.h"

using platform::Debug;
using platform::RectTransform;

namespace {

// A zero-based index, so the bar needs at least four entries for Awake to find the button.
constexpr int kHuntsPage = 3;  // the bottom bar's hunts button

// Null for a null component, and also for one whose transform is not a RectTransform.
RectTransform* RectOf(const platform::Component* c) {
  return c ? dynamic_cast<RectTransform*>(c->transform()) : nullptr;
}

}  // namespace

// The string is the key that finds the list of features _Steps unlocks.
const std::vector<std::string>& HuntsTutorial::FeaturesUnlocked() const {
  return TutorialKindFeatures("HuntsTutorial");
}

// A missing manager, level manager or world counts as "not yet", never as permission. The level
// index is compared as it stands: 13 refuses, 14 starts.
bool HuntsTutorial::CanStartTutorial() {
  if (!SceneIs(kTutorialMenuScene)) return false;
  TutorialsManager* manager = TutorialsManager::Instance();
  if (!manager || !manager->AllBasicTutorialsComplete()) return false;
  const LevelManager* levels = LevelManager::Instance();
  if (!levels || levels->SelectedWorld() != 0) return false;
  const WorldDataScriptable* world = levels->GetSelectedWorld();
  return world && world->GetActualLevel() && world->GetActualLevelIndex() >= kRequiredBattle;
}

// The result points into the world's own vector, so use it at once and don't keep it across a
// change to that list.
const Hunt* HuntsTutorial::FirstHunt() {
  const LevelManager* levels = LevelManager::Instance();
  if (!levels || levels->worlds.empty() || !levels->worlds.front()) return nullptr;
  const std::vector<Hunt>& hunts = levels->worlds.front()->hunts;
  return hunts.empty() ? nullptr : &hunts.front();
}

// With a fee of 5 and 2 held, 3 are added and returned; with 5 or more held, nothing changes. A
// tutorial offered again before the currency is spent therefore adds nothing more.
int HuntsTutorial::TopUpAdmission(const Hunt& hunt) {
  PlayerData* wallet = PlayerData::Instance();
  if (!wallet) return 0;
  // The currency the start button charges (hunt tickets for every authored hunt).
  const CurrencyType currency = hunt.admissionCurrency;
  const int fee = hunt.ActualBossAdmissionFee();
  const int held = wallet->GetCurrencyAmount(currency);
  if (held >= fee) return 0;
  wallet->AddCurrency(currency, fee - held);
  return fee - held;
}

// Whatever is not found stays null here without an error; StartTutorial does the reporting.
void HuntsTutorial::Awake() {
  if (auto* bar = platform::SceneManager::FindObjectOfType<BottomBar>(true);
      bar && static_cast<int>(bar->buttons.size()) > kHuntsPage && bar->buttons[kHuntsPage]) {
    BottomBarButton* entry = bar->buttons[kHuntsPage];
    huntsButton = entry->button ? entry->button : entry->GetComponent<platform::Button>();
  }
  huntsTab = platform::SceneManager::FindObjectOfType<HuntsTab>(true);
  if (huntsTab) {
    firstHuntBanner = huntsTab->GetHuntBanner(0);
    // The ring is to go around the timer's parent, not the timer itself, so the parent's rect is
    // kept.
    if (huntsTab->freeTicketTimer)
      if (platform::Transform* holder = huntsTab->freeTicketTimer->transform()->parent())
        ticketCount = dynamic_cast<RectTransform*>(holder);
    startHuntButton = huntsTab->popup.startButton;
  }
}

void HuntsTutorial::StartTutorial() {
  PulsePointer(false);
  HideTexts();
  if (pointer) pointer->gameObject()->SetActive(false);
  for (RectTransform* ring : {circle, circle2})
    if (ring) ring->gameObject()->SetActive(false);
  HideInvisibleButton();
  SetBackground(0);

  // The order matters: the banner is tested before Button() is called on it, and a missing page is
  // named before the banner, counter and start button, which are null whenever the page is.
  const char* missing = !huntsButton                 ? "hunts button"
                        : !huntsTab                  ? "hunts page"
                        : !firstHuntBanner           ? "hunt banner"
                        : !firstHuntBanner->Button() ? "hunt banner's button"
                        : !ticketCount               ? "ticket counter"
                        : !startHuntButton           ? "hunt pop-up's start button"
                                                     : nullptr;
  if (missing) {
    // Without its controls the tutorial could only trap the player under the dim: it steps aside
    // unfinished (offered again later) rather than stop the menu.
    Debug::LogError(std::string("HuntsTutorial: the scene has no ") + missing + "; the tutorial does not run");
    platform::Object::Destroy(gameObject());
    return;
  }
  const Hunt* hunt = FirstHunt();
  if (!hunt) {
    // Its banner would never open a pop-up, and step 3 would wait under the dim for good.
    Debug::LogError("HuntsTutorial: the first world has no hunt to show; the tutorial does not run");
    platform::Object::Destroy(gameObject());
    return;
  }
  // Done only after both checks have passed, so a tutorial that steps aside leaves the wallet
  // untouched.
  if (const int added = TopUpAdmission(*hunt))
    Debug::Log("HuntsTutorial: " + std::to_string(added) + " added for the admission of " + hunt->bossName);
  StartRoutine(_Steps());
}

// Hiding is what ends the waits on invisibleHidden. The listeners stay attached until the next
// step replaces them.
void HuntsTutorial::HideInvisibleButton() {
  if (invisibleButton) invisibleButton->gameObject()->SetActive(false);
}

platform::Routine HuntsTutorial::_CleanUp() {
  SetBackground(0);
  if (pointer) pointer->gameObject()->SetActive(false);
  for (RectTransform* ring : {circle, circle2})
    if (ring) ring->gameObject()->SetActive(false);
  HideInvisibleButton();
  HideTexts();
  co_await platform::Seconds{kStepPause};
}

platform::Routine HuntsTutorial::_Steps() {
  RectTransform* huntsRect = RectOf(huntsButton);
  platform::Button* bannerButton = firstHuntBanner->Button();
  RectTransform* bannerRect = RectOf(bannerButton);
  RectTransform* startRect = RectOf(startHuntButton);
  // The button has to be showing before a wait on this begins, or the wait passes at once.
  auto invisibleHidden = [this] { return !invisibleButton->gameObject()->activeSelf(); };

  // 1. The ring on the hunts button, which opens now.
  co_await platform::Seconds{kStepPause};
  // The margin is added to the whole size, not to each side: a 200 by 150 button gets a 300 by 220
  // ring.
  PlaceOn(circle, huntsRect, SizeOf(huntsRect) + kHuntsButtonMargin);
  for (const std::string& feature : FeaturesUnlocked()) UnlockableFeature::UnlockFeature(feature);
  co_await platform::NextFrame{};

  // 2. Its press shows the hunts page.
  SetBackground(kDim);
  // The forwarding listener is already in place, so this one is added after it and marks the step
  // as done.
  LayInvisibleButtonOn(huntsButton)->onClick.AddListener([this] { HideInvisibleButton(); });
  PointAt(huntsRect, kHuntsButtonTurn);
  ShowText(0);
  auto waitHuntsPressed = platform::Until{invisibleHidden};
  co_await waitHuntsPressed;
  co_await _CleanUp();

  // 3. The first hunt's banner: its press opens the pop-up.
  PlaceOn(circle, bannerRect, SizeOf(bannerRect) + kMargin);
  co_await platform::NextFrame{};
  SetBackground(kDim);
  PointAt(bannerRect);
  ShowText(1);
  LayInvisibleButtonOn(bannerButton)->onClick.AddListener([this] { HideInvisibleButton(); });
  // Waits for the pop-up itself rather than the hidden button, because step 4 puts a ring on a
  // control inside it.
  auto waitPopup = platform::Until{[this] { return huntsTab->popup.Active(); }};
  co_await waitPopup;
  co_await _CleanUp();

  // 4. The ticket counter and the start button, explained; a press anywhere goes on.
  PlaceOn(circle, ticketCount, SizeOf(ticketCount) + kMargin);
  PlaceOn(circle2, startRect, SizeOf(startRect) + kMargin);
  co_await platform::NextFrame{};
  SetBackground(kCounterDim);
  LayInvisibleButtonOverScreen(kWholeScreen);
  // Drops step 3's listeners; otherwise a press meant only to go on could be forwarded to the
  // banner again.
  invisibleButton->onClick.RemoveAllListeners();
  invisibleButton->onClick.AddListener([this] { HideInvisibleButton(); });
  ShowText(2);
  auto waitExplained = platform::Until{invisibleHidden};
  co_await waitExplained;

  // 5. The start button: its press pays and starts the hunt, and ends the tutorial.
  SetBackground(0);
  if (pointer) pointer->gameObject()->SetActive(false);
  // Only the first ring goes. circle2 already surrounds the start button and stays as this step's
  // highlight, which is why _CleanUp is not used here.
  circle->gameObject()->SetActive(false);
  HideTexts();
  co_await platform::Seconds{kStepPause};
  // The end goes with the forwarded press from the first frame the button takes presses, so a
  // started hunt always completes the tutorial.
  LayInvisibleButtonOn(startHuntButton)->onClick.AddListener([this] {
    HideInvisibleButton();
    EndTutorial();
  });
  PointAt(startRect);
  co_await platform::NextFrame{};
  SetBackground(kDim);
  // Nothing is awaited after this text: the coroutine finishes, and the listener added above ends
  // the tutorial whenever the press comes.
  ShowText(3);
}
