#pragma once
// "MenuScene": where the player lands between battles. Until the full menu exists this is a small
// stand-in: the wallet and lives, the next battle's name and a button that starts it, a button for
// the first boss hunt that the player can pay for, and the options panel.
namespace wardkeep {

inline constexpr const char* kMenuSceneName = "MenuScene";

// Registers "MenuScene" (idempotent).
void RegisterMenuScene();

}  // namespace wardkeep
