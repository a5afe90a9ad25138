/*
 * Keeps the character's health in a Stats component, which Awake finds or adds, and passes a fatal
 * hit on to the castle and to the listeners of died.
 */
#include "devtools/player.h"

#include "battle/game_manager.h"
#include "battle/player_castle.h"
#include "devtools/stats.h"
#include "platform/core/debug.h"

void Player::Awake() {
  if (!stats) stats = GetComponent<Stats>();
  if (!stats) stats = gameObject()->AddComponent<Stats>();
  stats->Health = stats->MaxHealth;
  instance = this;
}

void Player::OnDestroy() {
  // A later Player may have taken over instance in its Awake, and destroying the older one must
  // not clear it.
  if (instance == this) instance = nullptr;
}

bool Player::ReceiveDamage(int damage) {
  if (!stats) return false;
  stats->Health -= damage;
  if (damageFeel) damageFeel();
  if (stats->Health > 0) return false;
  stats->Health = 0;
  platform::Debug::Log("Player: " + name + " died");
  if (GameManager* gm = GameManager::Instance(); gm && gm->playerCastle) gm->playerCastle->Die();
  died.Invoke();
  return true;
}

void Player::PlayAttackFeel() {
  if (attackFeel) attackFeel();
}
