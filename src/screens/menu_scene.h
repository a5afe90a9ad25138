#pragma once
// "MenuScene": where the player lands between battles. Until the full menu exists this is a small
// stand-in: the wallet and lives, the next battle's name and a button that starts it, a button for
// the first unlocked boss hunt, and the options panel. It opens with the circle transition and
// plays the menu music.
#include <string>

#include "platform/core/event.h"
#include "platform/core/prefab.h"
#include "toolkit/cached_references.h"

namespace platform {
class Text;
class Button;
}  // namespace platform
struct Hunt;

namespace wardkeep {

inline constexpr const char* kMenuSceneName = "MenuScene";

// Registers "MenuScene" (idempotent).
void RegisterMenuScene();
// Builds the stand-in menu into the active scene (the scene builder of "MenuScene").
void BuildMenuScene();

// The stand-in's battle button and labels. Play follows the battle button's rule: with no life
// left it says so and starts nothing (a life is taken only when a world battle is lost or
// abandoned, never at its start); otherwise the world battle at the frontier is selected in normal
// mode, the closing transition is made and "GameScene" loads 0.2 s (real time) later.
//
// The hunt button starts the first unlocked hunt when its admission can be paid: the hunt's own
// currency when there is enough of it, else the gems asked instead; with neither the gem shop
// opens and nothing starts.
class MenuStandIn : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr float kStartDelay = 0.2f;

  platform::Text* battleText = nullptr;
  platform::Button* playButton = nullptr;
  platform::Text* playLabel = nullptr;
  platform::Button* huntButton = nullptr;
  platform::Text* huntLabel = nullptr;
  platform::Prefab closeEffect;
  bool starting = false;

  // "Battle W-L" of the battle Play starts; empty without worlds.
  static std::string NextBattleName();
  // The press of the battle button; true when a battle is being started.
  bool Play();
  // The first unlocked hunt; null without one.
  static const Hunt* FirstUnlockedHunt();
  // The press of the hunt button; true when the hunt is being started.
  bool PlayHunt();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RefreshLabels();
  void StartScene();
  platform::EventToken walletSubscription_ = 0;
};

}  // namespace wardkeep
