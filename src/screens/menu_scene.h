#pragma once
// "MenuScene": where the player lands between battles. A top bar with the wallet, lives, the daily
// calendar and the options; five pages under a bottom bar (shop, towers, battle, hunts, talents;
// the battle page first); pop-ups above them; the options panel and the settings canvas. It opens
// with the circle transition; the battle page plays the menu music.
namespace wardkeep {
struct WalletTargets;
}

namespace wardkeep {

inline constexpr const char* kMenuSceneName = "MenuScene";

// Registers "MenuScene" (idempotent; replaces a builder registered under the name before).
void RegisterMenuScene();
// Builds the menu into the active scene (the scene builder of "MenuScene").
void BuildMenuScene();

namespace menu_top_bar {
// Places in the 1080 x 1920 reference (y down): the wallet pills, the calendar and the gear.
inline constexpr float rowY = 72;
inline constexpr float goldX = 140, gemsX = 385, livesX = 630;
inline constexpr float dailyX = 830, gearX = 985;
inline constexpr float infoX = 60, infoY = 160;
}  // namespace menu_top_bar

// The menu's wallet counters as targets of flying reward icons (keys and tickets fly to the
// calendar button, the menu showing no counter for them).
WalletTargets MenuWalletTargets();

// The bottom bar's pages, by index.
enum class MenuPage { Shop = 0, Towers = 1, Battle = 2, Hunts = 3, Talents = 4 };

}  // namespace wardkeep
