/*
 * Plays the game unattended by polling its state once a frame and pressing the buttons or handlers
 * a player would. In battle, an update follows the tutorial first, then either leaves the end
 * screen or tries the revive, the cards and the powers. In the menu, presentations, tutorial,
 * errands and the battle button come in that order, and an earlier one still busy holds back the
 * rest. Both sides share one TutorialFollower, and RealTimeWait paces most steps, so its callers
 * must also report when their condition fails.
 */
#include "app/autoplay.h"

#include <cfloat>
#include <cstdio>
#include <vector>

#include "battle/enemy.h"
#include "battle/enemy_manager.h"
#include "battle/game_manager.h"
#include "battle/player_castle.h"
#include "content/buy_option.h"
#include "content/chest_data.h"
#include "content/currency_type.h"
#include "content/daily_offer_option_scriptable.h"
#include "content/passive_skill_card_data.h"
#include "content/skill_card_data.h"
#include "content/tower_skill_card_data.h"
#include "platform/app/application.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "progression/daily_reward.h"
#include "progression/player_data.h"
#include "screens/chest/gear_buy_pop_up.h"
#include "screens/chest/tap_to_open_presentation.h"
#include "screens/end_game_canvas.h"
#include "screens/menu/battle_chest_reward.h"
#include "screens/menu/battle_tab.h"
#include "screens/menu/bottom_bar.h"
#include "screens/menu/chest_offer.h"
#include "screens/menu/daily_offer_option.h"
#include "screens/menu/new_passive_anim.h"
#include "screens/menu/new_tower_anim.h"
#include "screens/menu/shop_tab.h"
#include "screens/menu_scene.h"
#include "screens/ui_manager.h"
#include "skills/active_power.h"
#include "skills/card_selection_ui.h"
#include "skills/nuke_power.h"
#include "skills/revive_canvas.h"
#include "skills/shockwave_power.h"
#include "skills/skills_manager.h"
#include "skills/soldiers_power.h"
#include "toolkit/time_manager.h"
#include "tutorials/tutorial_object.h"
#include "tutorials/tutorials_manager.h"

using platform::Vector3;

namespace {

// Lower is better: new towers, towers by level, passives held, new passives.
int CardRank(const SkillCardData& card, int level) {
  // A negative level means the card is not held. The bands keep the kinds apart: a new tower gives
  // 0, a tower at level 2 gives 3, a passive at level 1 gives 101 and a new passive 200. Tower
  // levels must stay below 99 and passive levels below 100, or the bands would meet.
  if (card.isTower) return level < 0 ? 0 : 1 + level;
  return level >= 0 ? 100 + level : 200;
}

}  // namespace

int AutoplayBot::ChooseCard(const CardSelectionUI& screen) {
  // Without a SkillsManager each card counts as not held, so towers rank 0 and passives 200.
  SkillsManager* skills = SkillsManager::Instance();
  int best = -1;
  int bestRank = 0;
  for (int i = 0; i < static_cast<int>(screen.cards.size()); ++i) {
    const SkillCard& slot = screen.cards[i];
    if (!slot.skillData || !slot.cardObject || !slot.cardObject->activeSelf()) continue;
    const int level = skills ? skills->GetCurrentSkillLevel(*slot.skillData) : -1;
    const int rank = CardRank(*slot.skillData, level);
    // The strict comparison keeps the leftmost of equal cards. With ranks 101, 3 and 0 the best
    // index moves from 0 to 1 to 2; with 3 and 3 it stays at 0.
    if (best < 0 || rank < bestRank) {
      best = i;
      bestRank = rank;
    }
  }
  return best;
}

TutorialFollower& TutorialFollower::Shared() {
  // A function-local static outlives the scenes, so the name, id and step count of a tutorial are
  // still there when the next scene's bot makes its first call.
  static TutorialFollower follower;
  return follower;
}

bool TutorialFollower::Follow(double patience) {
  TutorialsManager* manager = TutorialsManager::Instance();
  TutorialObject* tutorial = manager ? manager->GetCurrentTutorial() : nullptr;
  const double now = platform::Time::realtimeSinceStartup;
  // The second test catches a tutorial that was destroyed: the handle and the manager may then
  // both give null and compare equal, yet a name still waits to be reported. Clearing the name
  // below keeps the report from repeating each frame.
  if (tutorial != current_.Get() || (!tutorial && !name_.empty())) {
    if (!name_.empty()) {
      std::printf(
          "Autoplay: the %s is %s (%d step%s followed).\n", name_.c_str(),
          TutorialsManager::IsTutorialComplete(com::Velmo::Tools::UniqueID(id_)) ? "complete" : "left unfinished",
          steps_, steps_ == 1 ? "" : "s");
      name_.clear();
    }
    current_ = tutorial;
    if (tutorial) {
      // Name and id are copied as text because the closing report may be printed when the tutorial
      // object is gone.
      name_ = tutorial->gameObject()->name;
      id_ = tutorial->tutorialID.ToString();
      std::printf("Autoplay: a tutorial, %s; following it.\n", name_.c_str());
    }
    std::fflush(stdout);
    // Starting both clocks now makes the first action wait the full kTutorialSeconds, which lets
    // the tutorial show itself, and gives each tutorial its own patience.
    lastAction_ = since_ = now;
    steps_ = 0;
    givenUp_ = false;
  }
  if (!tutorial || givenUp_) return false;
  // The clocks move only when an action was really performed. After a refusal the call is made
  // again on the next frame, while the patience goes on running from the last success.
  if (now - lastAction_ >= AutoplayBot::kTutorialSeconds && tutorial->PerformHighlightedAction()) {
    lastAction_ = since_ = now;
    ++steps_;
    return true;
  }
  if (patience > 0 && now - since_ > patience) {
    std::printf("Autoplay: the %s has asked for nothing for %.0f s; playing on.\n", name_.c_str(), patience);
    std::fflush(stdout);
    // Giving up lasts until the current tutorial changes, since the early return above skips this
    // one on later calls. The battle bot passes -1 and so never gets here.
    givenUp_ = true;
    return false;
  }
  return true;
}

void AutoplayBot::Update() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (AutoplayMenu::errands && !announced_) {
    // A mark for tests that stop the game mid-battle; the plain run prints nothing here.
    announced_ = true;
    std::printf("Autoplay: playing %s.\n", gm->battleName.c_str());
    std::fflush(stdout);
  }
  // The result is ignored: in battle the bot goes on playing cards and powers beside the tutorial,
  // unlike the menu, which waits for it.
  TutorialFollower::Shared().Follow(-1);
  if (gm->gameTechnicallyOver) {
    LeaveEndScreen();
    return;
  }
  PlayRevive();
  PlayCards();
  PlayPowers();
}

void AutoplayBot::PlayCards() {
  CardSelectionUI* screen =
      GameManager::Instance()->uiManager ? GameManager::Instance()->uiManager->cardSelectionUI : nullptr;
  const bool waiting = screen && screen->gameObject()->activeInHierarchy() && screen->AwaitingPick();
  // Called even when no pick is awaited, because the false value is what restarts the wait. A true
  // result also proves that the screen is not null, which the next line relies on.
  if (!cardWait_.HeldFor(waiting, thinkSeconds)) return;
  const int choice = ChooseCard(*screen);
  // With no card to take, the wait has already started over, so the next look comes after another
  // thinkSeconds.
  if (choice < 0) return;
  screen->SelectCard(choice);
  ++cardsPicked;
}

// Breaks are seen only through calls, so a caller that skips frames does not interrupt the wait.
// With 0.5 seconds and a start at 10.0, the first call at or after 10.5 returns true and the next
// true call starts a new wait. With 0 seconds a true condition succeeds at once.
bool RealTimeWait::HeldFor(bool condition, double seconds) {
  if (!condition) {
    since_ = -1;
    return false;
  }
  const double now = platform::Time::unscaledTimeAsDouble;
  if (since_ < 0) since_ = now;
  if (now - since_ < seconds) return false;
  since_ = -1;
  return true;
}

void AutoplayBot::LeaveEndScreen() {
  // Once the screen has shown everything and its button has grown in, go on to the menu. Until it
  // is up, a look every tenth of a second is plenty.
  if (platform::Time::unscaledTimeAsDouble < nextEndScreenLook_) return;
  EndGameCanvas* end = EndGameCanvas::Current();
  if (!end) {
    nextEndScreenLook_ = platform::Time::unscaledTimeAsDouble + 0.1;
    return;
  }
  const bool ready = end->showFinished && end->menuBtn && end->menuBtn->gameObject()->activeInHierarchy() &&
                     end->menuBtn->interactable();
  // The wait can succeed again while the scene change is under way; the flag limits the bot to a
  // single press.
  if (!endScreenWait_.HeldFor(ready, kEndScreenSeconds) || leftEndScreen_) return;
  leftEndScreen_ = true;
  end->menuBtn->Press();
}

bool AutoplayMenu::TapPresentations() {
  auto* shown = platform::SceneManager::FindObjectOfType<TapToOpenPresentation>();
  if (!shown) return false;
  // Announces each presentation once, though this runs every frame while it is up and taps it
  // several times.
  if (shown != lastShown_) {
    lastShown_ = shown;
    if (auto* tower = dynamic_cast<NewTowerAnim*>(shown); tower && tower->towerData)
      std::printf("Autoplay: a new tower, %s; tapping it open.\n", tower->towerData->skillName.c_str());
    else if (auto* passive = dynamic_cast<NewPassiveAnim*>(shown); passive && passive->passiveData)
      std::printf("Autoplay: a new passive, %s; tapping it open.\n", passive->passiveData->skillName.c_str());
    else
      std::printf("Autoplay: a chest; tapping it open.\n");
    std::fflush(stdout);
  }
  const double now = platform::Time::realtimeSinceStartup;
  // The first tap is immediate. The time is kept from one presentation to the next, so taps on two
  // in a row are still kTapSeconds apart.
  if (lastTap_ < 0 || now - lastTap_ >= kTapSeconds) {
    shown->Clicked();
    lastTap_ = now;
  }
  // True also on frames without a tap, so that nothing behind the presentation is pressed
  // meanwhile.
  return true;
}

namespace {

// Prices the bot pays: gold and gems only (no real money, no videos).
bool Payable(CurrencyType currency) { return currency == CurrencyType::Gold || currency == CurrencyType::Gems; }

// Flushed at once, so the line announcing a press is out before the press takes effect, even if
// the run ends there.
void Say(const std::string& line) {
  std::printf("Autoplay: %s\n", line.c_str());
  std::fflush(stdout);
}

std::string PriceWords(int amount, CurrencyType currency) {
  return std::to_string(amount) + " " + PlayerData::CurrencyName(currency);
}

}  // namespace

bool AutoplayMenu::BuyInShop(ShopTab& shop) {
  PlayerData* wallet = PlayerData::Instance();
  if (!wallet) return false;
  // The name and price are copied, so the messages printed after the press still describe the
  // offer as it was chosen, whatever the press changes in it.
  struct Candidate {
    std::string name;
    int amount;
    CurrencyType currency;
    platform::Button* button;
    bool itemPopUp;
  };
  std::vector<Candidate> candidates;
  auto consider = [&](const std::string& name, const BuyOption* step, platform::Button* button, bool itemPopUp) {
    if (!step || !Payable(step->currencyType) || wallet->GetCurrencyAmount(step->currencyType) < step->amount) return;
    if (!button || !button->interactable()) return;
    candidates.push_back({name, step->amount, step->currencyType, button, itemPopUp});
  };
  for (DailyOfferOption* option : shop.dailyOfferOptions)
    if (option && option->offer && option->gameObject()->activeInHierarchy() && !option->blocked && !option->SoldOut())
      consider(option->offer->offerName, option->PriceData(), option->button,
               option->offer->offerType == OfferType::item);
  for (ChestOffer* offer : shop.chestOptions)
    if (offer && offer->chest && offer->gameObject()->activeInHierarchy())
      consider(offer->chest->chestName, offer->CurrentBuyOption(), offer->button, false);
  // The purchase counter does not advance on an empty list. Otherwise it wraps over what is
  // affordable now: with 3 candidates and a counter of 4, index 1 is taken, and the next visit
  // starts from 5.
  if (candidates.empty()) {
    Say("nothing in the shop it can afford.");
    return false;
  }
  // A different offer first on each visit, so that a long run buys every kind.
  const Candidate& pick = candidates[static_cast<size_t>(purchases_++) % candidates.size()];
  Say("buying " + pick.name + " for " + PriceWords(pick.amount, pick.currency) + ".");
  pick.button->Press();
  if (pick.itemPopUp) {
    // Gear asks for a confirmation first: the pop-up's buy button, as a player would.
    auto* popUp = platform::SceneManager::FindObjectOfType<GearBuyPopUp>();
    if (popUp && popUp->IsShown()) popUp->Confirm();
  }
  Say("bought " + pick.name + ".");
  return true;
}

bool AutoplayMenu::RunErrands() {
  if (!errands || errand_ == Errand::Done) return false;
  // A short look at the menu between errands, as a player's.
  auto* bar = platform::SceneManager::FindObjectOfType<BottomBar>();
  if (!bar) return false;  // not the menu
  // True while waiting, so the battle button is held back between errands as well as during them.
  if (!errandWait_.HeldFor(true, kTapSeconds)) return true;
  const double now = platform::Time::realtimeSinceStartup;
  switch (errand_) {
    case Errand::Calendar: {
      // The next errand is set before this one is tried, so a reward that is missing or cannot be
      // claimed is skipped instead of being tried again forever. The battle chest does the same.
      errand_ = Errand::BattleChest;
      auto* calendar = platform::SceneManager::FindObjectOfType<DailyReward>();
      if (!calendar || !calendar->CanClaimReward() || !calendar->claimButton) break;
      if (!calendar->PanelShown() && calendar->openButton) calendar->openButton->Press();
      // Opens the panel directly when there is no open button or its press did not show the panel.
      if (!calendar->PanelShown()) calendar->Open();
      Say("claiming the calendar's reward.");
      calendar->claimButton->Press();
      Say("claimed the calendar's reward.");
      calendar->Close();
      break;
    }
    case Errand::BattleChest: {
      errand_ = Errand::OpenShop;
      auto* chest = platform::SceneManager::FindObjectOfType<BattleChestReward>();
      if (!chest || chest->RewardsAvailable() <= 0 || !chest->button || !chest->button->interactable()) break;
      Say("opening the battle chest.");
      chest->button->Press();
      Say("opened the battle chest.");
      break;
    }
    case Errand::OpenShop:
      bar->SelectButton(static_cast<int>(wardkeep::MenuPage::Shop));
      errand_ = Errand::Buy;
      errandSince_ = now;
      break;
    case Errand::Buy: {
      auto* shop = platform::SceneManager::FindObjectOfType<ShopTab>();
      if (!shop || !shop->gameObject()->activeInHierarchy()) {
        // The errand stays at Buy, so the shop is looked for again every kTapSeconds until
        // kErrandPatience has passed since the page was selected.
        if (now - errandSince_ < kErrandPatience) return true;
        Say("the shop did not open; no purchase this time.");
        errand_ = Errand::Back;
        break;
      }
      BuyInShop(*shop);
      // One attempt per visit: the bot goes back whether or not something was bought.
      errand_ = Errand::Back;
      break;
    }
    case Errand::Back:
      bar->SelectButton(static_cast<int>(wardkeep::MenuPage::Battle));
      errand_ = Errand::Done;
      break;
    case Errand::Done:
      break;
  }
  return true;
}

void AutoplayMenu::Update() {
  if (pressed_) return;
  if (TapPresentations()) {
    wait_.HeldFor(false, 0);  // the menu is looked at again once the presentation has gone
    return;
  }
  if (TutorialFollower::Shared().Follow(AutoplayBot::kTutorialPatience)) {
    wait_.HeldFor(false, 0);
    return;
  }
  if (RunErrands()) {
    wait_.HeldFor(false, 0);
    return;
  }
  auto* tab = platform::SceneManager::FindObjectOfType<BattleTab>();
  if (!tab) {
    // A tutorial may end on another page: go back to the battle page as a player would.
    auto* bar = platform::SceneManager::FindObjectOfType<BottomBar>();
    const int battlePage = static_cast<int>(wardkeep::MenuPage::Battle);
    // Paced by its own wait, so the page button is not pressed on every frame while the battle
    // page is still opening.
    if (bar && bar->selectedButtonIndex != battlePage && pageWait_.HeldFor(true, AutoplayBot::kMenuSeconds))
      bar->SelectButton(battlePage);
    return;
  }
  PlayerData* wallet = PlayerData::Instance();
  if (!wallet || !tab->battleButton) return;
  if (wallet->Lives() <= 0) {
    // Lives come back every half hour of calendar time, far longer than a bot run waits.
    if (!wait_.HeldFor(true, AutoplayBot::kMenuSeconds)) return;
    // After a refill the battle is not started at once: the wait above has just been reset, so the
    // button needs another kMenuSeconds.
    if (wallet->GetCurrencyAmount(CurrencyType::Gems) >= BattleTab::kRefillPrice) {
      std::printf("Autoplay: out of lives; refilled them for %d gems.\n", BattleTab::kRefillPrice);
      tab->RefillLives();
    } else {
      std::printf("Autoplay: out of lives and short of the %d gems a refill costs; the run stops.\n",
                  BattleTab::kRefillPrice);
      platform::Application::Quit(1);
      // Keeps later frames from repeating the message and the quit request.
      pressed_ = true;
    }
    std::fflush(stdout);
    return;
  }
  const bool ready = tab->battleButton->interactable() && tab->battleButton->gameObject()->activeInHierarchy();
  if (!wait_.HeldFor(ready, AutoplayBot::kMenuSeconds)) return;
  pressed_ = true;
  tab->battleButton->Press();
}

void AutoplayBot::PlayRevive() {
  // The revive screen holds its pause reason while it is up: no scene search on other frames. (Not
  // the castle's health: a heal due in the frame of the fall can lift it above 0 under the screen.)
  if (!com::Velmo::Tools::TimeManager::HasReasonForPause(ReviveCanvas::kPauseReason)) return;
  ReviveCanvas* revive = platform::SceneManager::FindObjectOfType<ReviveCanvas>();
  if (!revive || !revive->AwaitingChoice()) return;
  if (revive->cancelButton && !revive->cancelButton->interactable()) return;
  // Read before the click, which can move the step on. The press at step 0 is not counted and the
  // one at step 1 is, so a declined revive adds one, not two.
  const bool last = revive->cancelStep >= 1;
  revive->OnCancelButtonClick();
  if (last) ++revivesDeclined;
}

void AutoplayBot::PlayPowers() {
  if (com::Velmo::Tools::TimeManager::Paused()) return;
  GameManager* gm = GameManager::Instance();
  PlayerCastle* castle = PlayerCastle::Instance();
  if (!gm->enemyManager || !castle) return;
  const std::vector<Enemy*>& enemies = gm->enemyManager->enemies;

  // The field is read only on a frame when some power has a decision to make (most frames none
  // has: every power recharges), and then once.
  bool scanned = false;
  int onScreen = 0;
  int inShower = 0;  // on screen and low enough for the meteorites' landing band
  Enemy* nearest = nullptr;
  float nearestDistance = FLT_MAX;
  // Fills the counts at most once per call, for living enemies in view. With three of them at
  // distances 6, 8 and 12, onScreen is 3, inShower is 2 and nearestDistance is 6.
  auto scan = [&] {
    if (scanned) return;
    scanned = true;
    const Vector3 walls = castle->transform()->position();
    for (Enemy* e : enemies) {
      if (!e || !e->alive || !e->IsInCamera()) continue;
      ++onScreen;
      const float d = Vector3::Distance(e->transform()->position(), walls);
      if (d <= kShowerReach) ++inShower;
      if (d < nearestDistance) {
        nearestDistance = d;
        nearest = e;
      }
    }
  };

  // The search also takes in inactive powers, so one enabled later in the battle is already known;
  // the loop below checks each frame whether it is active. Handles are kept because a power may be
  // destroyed before the bot is.
  if (!powersFound_) {
    powersFound_ = true;
    for (ActivePower* power : platform::SceneManager::FindObjectsOfType<ActivePower>(true)) {
      if (dynamic_cast<ShockwavePower*>(power)) continue;  // the revive's, never pressed
      const PowerKind kind = dynamic_cast<NukePower*>(power)       ? PowerKind::Nuke
                             : dynamic_cast<SoldiersPower*>(power) ? PowerKind::Soldiers
                                                                   : PowerKind::Shower;
      powers_.push_back({platform::Ref<ActivePower>(power), kind});
    }
  }
  for (const KnownPower& known : powers_) {
    ActivePower* power = known.power.Get();
    if (!power || !power->isActiveAndEnabled()) continue;
    auto* soldiers = known.kind == PowerKind::Soldiers ? static_cast<SoldiersPower*>(power) : nullptr;
    // Soldiers take two steps: the button press starts the channeling, and a later pass drops
    // them. With no enemy in view the drop is put off to the next frame.
    if (soldiers && power->MyState() == ActivePower::State::Channeling && !soldiers->Dropped()) {
      scan();
      if (nearest) soldiers->DropAt(nearest->transform()->position());
      continue;
    }
    if (power->MyState() != ActivePower::State::Idle || !power->Available() || !power->ButtonActive()) continue;
    // A power the player has not been shown yet (its button locked away) is not the bot's either.
    if (!power->button || !power->button->gameObject()->activeInHierarchy()) continue;
    scan();
    bool fire = false;
    if (known.kind == PowerKind::Nuke) {
      // The test on maxHealth keeps a castle without health set up from counting as low. Exactly
      // half is not low: of 100, 49 is and 50 is not.
      const bool castleLow = castle->maxHealth > 0 && castle->health < 0.5f * static_cast<float>(castle->maxHealth);
      // The crowd is the whole enemy list, on screen or not, while the low-castle case needs three
      // living enemies in view.
      fire = static_cast<int>(enemies.size()) >= kNukeCrowd || (castleLow && onScreen >= 3);
    } else if (soldiers) {
      fire = nearest && nearestDistance <= kSoldierReach;
    } else {
      fire = inShower >= kMeteoriteCrowd;
    }
    if (!fire) continue;
    power->ButtonPressed();
    ++powersLaunched;
  }
}
