#include "app/autoplay.h"

#include <cfloat>
#include <cstdio>
#include <vector>

#include "battle/enemy.h"
#include "battle/enemy_manager.h"
#include "battle/game_manager.h"
#include "battle/player_castle.h"
#include "content/currency_type.h"
#include "content/passive_skill_card_data.h"
#include "content/skill_card_data.h"
#include "content/tower_skill_card_data.h"
#include "platform/app/application.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "progression/player_data.h"
#include "screens/chest/tap_to_open_presentation.h"
#include "screens/end_game_canvas.h"
#include "screens/menu/battle_tab.h"
#include "screens/menu/bottom_bar.h"
#include "screens/menu/new_passive_anim.h"
#include "screens/menu/new_tower_anim.h"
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
  if (card.isTower) return level < 0 ? 0 : 1 + level;
  return level >= 0 ? 100 + level : 200;
}

}  // namespace

int AutoplayBot::ChooseCard(const CardSelectionUI& screen) {
  SkillsManager* skills = SkillsManager::Instance();
  int best = -1;
  int bestRank = 0;
  for (int i = 0; i < static_cast<int>(screen.cards.size()); ++i) {
    const SkillCard& slot = screen.cards[i];
    if (!slot.skillData || !slot.cardObject || !slot.cardObject->activeSelf()) continue;
    const int level = skills ? skills->GetCurrentSkillLevel(*slot.skillData) : -1;
    const int rank = CardRank(*slot.skillData, level);
    if (best < 0 || rank < bestRank) {
      best = i;
      bestRank = rank;
    }
  }
  return best;
}

TutorialFollower& TutorialFollower::Shared() {
  static TutorialFollower follower;
  return follower;
}

bool TutorialFollower::Follow(double patience) {
  TutorialsManager* manager = TutorialsManager::Instance();
  TutorialObject* tutorial = manager ? manager->GetCurrentTutorial() : nullptr;
  const double now = platform::Time::realtimeSinceStartup;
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
      name_ = tutorial->gameObject()->name;
      id_ = tutorial->tutorialID.ToString();
      std::printf("Autoplay: a tutorial, %s; following it.\n", name_.c_str());
    }
    std::fflush(stdout);
    lastAction_ = since_ = now;
    steps_ = 0;
    givenUp_ = false;
  }
  if (!tutorial || givenUp_) return false;
  if (now - lastAction_ >= AutoplayBot::kTutorialSeconds && tutorial->PerformHighlightedAction()) {
    lastAction_ = since_ = now;
    ++steps_;
    return true;
  }
  if (patience > 0 && now - since_ > patience) {
    std::printf("Autoplay: the %s has asked for nothing for %.0f s; playing on.\n", name_.c_str(), patience);
    std::fflush(stdout);
    givenUp_ = true;
    return false;
  }
  return true;
}

void AutoplayBot::Update() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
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
  if (!cardWait_.HeldFor(waiting, thinkSeconds)) return;
  const int choice = ChooseCard(*screen);
  if (choice < 0) return;
  screen->SelectCard(choice);
  ++cardsPicked;
}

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
  if (!endScreenWait_.HeldFor(ready, kEndScreenSeconds) || leftEndScreen_) return;
  leftEndScreen_ = true;
  end->menuBtn->Press();
}

bool AutoplayMenu::TapPresentations() {
  auto* shown = platform::SceneManager::FindObjectOfType<TapToOpenPresentation>();
  if (!shown) return false;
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
  if (lastTap_ < 0 || now - lastTap_ >= kTapSeconds) {
    shown->Clicked();
    lastTap_ = now;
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
  auto* tab = platform::SceneManager::FindObjectOfType<BattleTab>();
  if (!tab) {
    // A tutorial may end on another page: go back to the battle page as a player would.
    auto* bar = platform::SceneManager::FindObjectOfType<BottomBar>();
    const int battlePage = static_cast<int>(wardkeep::MenuPage::Battle);
    if (bar && bar->selectedButtonIndex != battlePage && pageWait_.HeldFor(true, AutoplayBot::kMenuSeconds))
      bar->SelectButton(battlePage);
    return;
  }
  PlayerData* wallet = PlayerData::Instance();
  if (!wallet || !tab->battleButton) return;
  if (wallet->Lives() <= 0) {
    // Lives come back every half hour of calendar time, far longer than a bot run waits.
    if (!wait_.HeldFor(true, AutoplayBot::kMenuSeconds)) return;
    if (wallet->GetCurrencyAmount(CurrencyType::Gems) >= BattleTab::kRefillPrice) {
      std::printf("Autoplay: out of lives; refilled them for %d gems.\n", BattleTab::kRefillPrice);
      tab->RefillLives();
    } else {
      std::printf("Autoplay: out of lives and short of the %d gems a refill costs; the run stops.\n",
                  BattleTab::kRefillPrice);
      platform::Application::Quit(1);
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
      const bool castleLow = castle->maxHealth > 0 && castle->health < 0.5f * static_cast<float>(castle->maxHealth);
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
