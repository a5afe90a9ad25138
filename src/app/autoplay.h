#pragma once
// AutoplayBot: a simple player for headless runs, tests and balancing. It acts only while the
// battle is undecided, and waits `thinkSeconds` of real time before each pick so that a window
// shows what it chose. Each frame it
//  - takes a card whenever the card screen waits for a pick, by a fixed preference order: a new
//    tower, then the taken tower of the lowest level, then a passive it already has, then a new
//    passive (the leftmost card among equals);
//  - launches every power that is ready, unless the game is paused: the nuke once at least
//    kNukeCrowd enemies are on the field or the castle is below half health with enemies near;
//    the meteorites once kMeteoriteCrowd enemies on screen are within kShowerReach of the castle
//    (where the meteorites land); the soldiers once an enemy on
//    screen comes within kSoldierReach of the castle, dropped at the enemy nearest to it;
//  - declines the revive (two presses of cancel), so a fall ends the battle;
//  - once the battle is decided, presses the end screen's button when it has shown everything
//    (kEndScreenSeconds later), which leads to the menu.
//  - follows a running tutorial: every kTutorialSeconds of real time it does what the tutorial asks
//    (TutorialObject::PerformHighlightedAction: the highlighted press, drag or drop), even while
//    the tutorial holds the game paused.
// AutoplayMenu follows a running tutorial the same way; otherwise it presses the menu's battle
// button kMenuSeconds after it can start a battle, so a run with --autoplay goes from battle to
// battle. A tutorial that asks for nothing for kTutorialPatience is left to itself. Out of lives it buys the refill
// when the gems allow, else it says so and ends the run (lives come back on the calendar, too slowly to wait).
// With `errands` it first, once per menu visit, claims the calendar's open day, claims the battle
// chest when one waits, and buys one offer of the shop it can afford with gold or gems (never for
// real money or a video), each through the buttons a player would press and with a line printed
// before and after the press; then it goes back to the battle page.
#include <string>
#include <vector>

#include "platform/core/game_object.h"

class CardSelectionUI;
class ActivePower;
class TutorialObject;

// Follows the running tutorial, if any, for a bot: prints when one starts and ends, and performs
// its highlighted action at most every `AutoplayBot::kTutorialSeconds` of real time. With
// `patience` > 0 a tutorial that asks for nothing that long is given up (printed). True while a
// tutorial runs and is followed.
class TutorialFollower {
 public:
  // The run's one follower, shared by the battle bot and the menu bot, so that a tutorial ended by
  // a scene change is still reported.
  static TutorialFollower& Shared();
  bool Follow(double patience);

 private:
  platform::Ref<TutorialObject> current_;  // a handle: a later tutorial may take a gone one's address
  std::string name_;
  std::string id_;
  double lastAction_ = -1;
  double since_ = -1;  // real time the current tutorial last asked for something
  int steps_ = 0;      // actions performed for the current tutorial
  bool givenUp_ = false;
};

// True once a condition has held for `seconds` of real time without a break; the wait then
// starts over.
class RealTimeWait {
 public:
  bool HeldFor(bool condition, double seconds);

 private:
  double since_ = -1;  // real time the condition began to hold; < 0: it does not
};

class AutoplayBot : public platform::Behaviour {
 public:
  static constexpr int kNukeCrowd = 12;
  static constexpr int kMeteoriteCrowd = 4;
  static constexpr float kSoldierReach = 7;  // units from the castle
  static constexpr float kShowerReach = 9;

  static constexpr double kEndScreenSeconds = 3.0;  // real time to look at the rewards
  static constexpr double kMenuSeconds = 1.0;       // real time in the menu before the next battle
  static constexpr double kTutorialSeconds = 0.6;   // real time between two tutorial actions
  static constexpr double kTutorialPatience = 20;   // real time a tutorial may ask for nothing (menu)

  float thinkSeconds = 0.5f;
  int cardsPicked = 0;
  int powersLaunched = 0;
  int revivesDeclined = 0;

  // The slot (0–2) the bot takes from what `screen` deals now; −1 when no card is dealt.
  static int ChooseCard(const CardSelectionUI& screen);

  void Update() override;

 private:
  void PlayCards();
  void PlayPowers();
  void PlayRevive();
  void LeaveEndScreen();
  bool leftEndScreen_ = false;
  bool announced_ = false;  // with errands: the battle's name printed once it is under way
  RealTimeWait cardWait_;
  RealTimeWait endScreenWait_;
  double nextEndScreenLook_ = 0;  // real time: the end screen takes a scene search to find
  bool powersFound_ = false;      // the battle's powers, found once on the first frame of play
  enum class PowerKind { Nuke, Soldiers, Shower };
  struct KnownPower {
    platform::Ref<ActivePower> power;
    PowerKind kind;
  };
  std::vector<KnownPower> powers_;
};

class ShopTab;

class AutoplayMenu : public platform::Behaviour {
 public:
  static constexpr double kTapSeconds = 0.4;  // real time between taps on a presentation
  static inline bool errands = false;         // --errands
  // Real time the bot waits for a page it opened before it gives that errand up.
  static constexpr double kErrandPatience = 5;

  void Update() override;

 private:
  // Taps through an unlock presentation or a chest the way a player does (open, reveal, close);
  // true while one is on screen.
  bool TapPresentations();
  // One step of the errands; true while they are not done (the battle waits).
  bool RunErrands();
  bool BuyInShop(ShopTab& shop);

  enum class Errand { Calendar, BattleChest, OpenShop, Buy, Back, Done };
  Errand errand_ = Errand::Calendar;
  RealTimeWait errandWait_;
  double errandSince_ = -1;  // real time the current errand began waiting for its page
  static inline int purchases_ = 0;  // across menu visits: the next offer looked at first

  RealTimeWait wait_;
  RealTimeWait pageWait_;
  double lastTap_ = -1;
  const platform::Object* lastShown_ = nullptr;  // compared only, never followed
  bool pressed_ = false;                         // once per menu visit: the scene load ends the visit
};
