#pragma once
// The ids of the features that tutorials introduce, and where they sit: the bottom bar's shop,
// towers, hunts and talents buttons, the top bar's calendar, the battle page's milestone chest, and
// the battle's nuke and soldiers powers.
inline constexpr const char* kShopFeature = "shop";
inline constexpr const char* kTowersFeature = "towers";
inline constexpr const char* kHuntsFeature = "bosses";
inline constexpr const char* kTalentsFeature = "talents";
inline constexpr const char* kDailyRewardsFeature = "daily_rewards";
inline constexpr const char* kBattleChestFeature = "battle_chest";
inline constexpr const char* kNukeFeature = "nuke";
inline constexpr const char* kActiveTalentsFeature = "active_talents";
