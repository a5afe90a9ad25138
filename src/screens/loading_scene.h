#pragma once
// "LoadingScene": the first scene of a normal start. Its Initializer starts the online services,
// makes the trusted clock (WorldTimeAPI, which survives into the menu), loads "MenuScene" in the
// background with activation held back, and lets the menu in only once the clock has a time; a
// failure window offers a retry.
namespace wardkeep {

inline constexpr const char* kLoadingSceneName = "LoadingScene";

// Registers "LoadingScene" (idempotent).
void RegisterLoadingScene();
// Builds the loading scene into the active scene (its builder).
void BuildLoadingScene();

}  // namespace wardkeep
