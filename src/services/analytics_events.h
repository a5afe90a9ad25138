#pragma once
// The catalogue of analytics events. Each class fixes its name on construction and has one
// write-only setter per parameter; a sender sets what it knows and hands the event to
// Analytics::LogEvent. Keys are set at most once per event.
#include <string>

#include "services/analytics.h"

// Base of the events that carry the whole game context.
class GameContextEvent : public Analytics::Event {
 public:
  void SetGameMode(const std::string& value) { SetParameter("main_game_mode", value); }
  void SetMainWorld(int value) { SetParameter("main_world", value); }
  void SetMainBattle(int value) { SetParameter("main_battle", value); }
  void SetMainWave(int value) { SetParameter("main_wave", value); }
  // The four context parameters at once.
  void SetGameContext(const Analytics::GameContext& context);

 protected:
  using Event::Event;
};

// "Battle_progression": a battle started, failed or was completed.
class BattleProgressionEvent : public GameContextEvent {
 public:
  BattleProgressionEvent() : GameContextEvent("Battle_progression") {}
  void SetAttempt(int value) { SetParameter("attempt", value); }
  void SetReplay(bool value) { SetParameter("replay", value); }
  void SetCurrencyBalance(int value) { SetParameter("currency_balance", value); }
  void SetGemsBalance(int value) { SetParameter("gems_balance", value); }
  // Seconds of scaled game time since the battle's start.
  void SetDuration(float value) { SetParameter("duration", value); }
  // "Started", "Failed" or "Completed".
  void SetEventType(const std::string& value) { SetParameter("event_type", value); }
};

// "feature_battle_level_up": a card was chosen from a level-up offer.
class FeatureBattleLevelUpEvent : public GameContextEvent {
 public:
  FeatureBattleLevelUpEvent() : GameContextEvent("feature_battle_level_up") {}
  void SetPlayerLevel(int value) { SetParameter("player_level", value); }
  void SetItemName(const std::string& value) { SetParameter("item_name", value); }
  // "tower" or "passive".
  void SetItemType(const std::string& value) { SetParameter("item_type", value); }
  void SetItemLevel(int value) { SetParameter("item_level", value); }
  void SetOfferItems(const Analytics::Map& value) { SetParameter("offer_items", value.ToText()); }
  void SetOfferTypes(const Analytics::Map& value) { SetParameter("offer_types", value.ToText()); }
  // Mirrored as "rerolls"; the service record gets "reroll_number".
  void SetRerolls(int value) { SetParameter("rerolls", "reroll_number", value); }
};

// "feature_battle_reroll": the cards of an offer were replaced.
class FeatureBattleRerollEvent : public GameContextEvent {
 public:
  FeatureBattleRerollEvent() : GameContextEvent("feature_battle_reroll") {}
  void SetPlayerLevel(int value) { SetParameter("player_level", value); }
  // "Free", "Gems" or "Video".
  void SetRerollType(const std::string& value) { SetParameter("reroll_type", value); }
  void SetOfferItems(const Analytics::Map& value) { SetParameter("offer_items", value.ToText()); }
  void SetOfferTypes(const Analytics::Map& value) { SetParameter("offer_types", value.ToText()); }
};

// "feature_booster_usage": an active power was launched.
class FeatureBoosterUsageEvent : public GameContextEvent {
 public:
  FeatureBoosterUsageEvent() : GameContextEvent("feature_booster_usage") {}
  void SetItemName(const std::string& value) { SetParameter("item_name", value); }
  void SetUsageNumber(int value) { SetParameter("usage_number", value); }
};

// "feature_step_complete": a tutorial ended, or a wave's countdown reached zero.
class FeatureStepCompleteEvent : public Analytics::Event {
 public:
  FeatureStepCompleteEvent() : Event("feature_step_complete") {}
  void SetFeatureID(const std::string& value) { SetParameter("feature_id", value); }
  void SetTutorialStep(int value) { SetParameter("tutorial_step", value); }
  void SetMainWorld(int value) { SetParameter("main_world", value); }
  void SetMainBattle(int value) { SetParameter("main_battle", value); }
  void SetMainWave(int value) { SetParameter("main_wave", value); }

  // The tutorial step of a tutorial found at `mainChainIndex` of the main chain or, failing that,
  // at `independentIndex` of the independent list (−1: not in that list). "FTUE" for the main
  // chain, else "ADV_TUTORIAL"; the step is the 1-based position, 0 when in neither list.
  static FeatureStepCompleteEvent TutorialStep(int mainChainIndex, int independentIndex);
  // The wave step: feature "wave" with the 1-based world, battle and wave.
  static FeatureStepCompleteEvent WaveStep(int mainWorld, int mainBattle, int mainWave);
};

// "Upgrades_tower_progression": a tower upgrade was requested.
class UpgradesTowerProgressionEvent : public Analytics::Event {
 public:
  UpgradesTowerProgressionEvent() : Event("Upgrades_tower_progression") {}
  void SetMainBattle(int value) { SetParameter("main_battle", value); }
  void SetMainWorld(int value) { SetParameter("main_world", value); }
  void SetItemName(const std::string& value) { SetParameter("item_name", value); }
  void SetItemPrice(int value) { SetParameter("item_price", value); }
  // The tower's name followed by " exp".
  void SetCurrencyType(const std::string& value) { SetParameter("currency_type", value); }
  void SetItemLevel(int value) { SetParameter("item_level", value); }
  void SetRewardedID(const std::string& value) { SetParameter("rewarded_id", value); }
};

// "Upgrades_talent_progression": a talent was bought.
class UpgradesTalentProgressionEvent : public Analytics::Event {
 public:
  UpgradesTalentProgressionEvent() : Event("Upgrades_talent_progression") {}
  void SetItemName(const std::string& value) { SetParameter("item_name", value); }
  void SetMainBattle(int value) { SetParameter("main_battle", value); }
  void SetMainWorld(int value) { SetParameter("main_world", value); }
  // "big" or "small".
  void SetTalentType(const std::string& value) { SetParameter("talent_type", value); }
  void SetCurrencyType(const std::string& value) { SetParameter("currency_type", value); }
  void SetItemLevel(int value) { SetParameter("item_level", value); }
  void SetItemPrice(int value) { SetParameter("item_price", value); }
};

// "purchase": a grant, such as a rewarded-video reward.
class PurchaseEvent : public GameContextEvent {
 public:
  PurchaseEvent() : GameContextEvent("purchase") {}
  void SetUiName(const std::string& value) { SetParameter("ui_name", value); }
  // Hard currency granted.
  void SetHc(int value) { SetParameter("hc", value); }
  // Soft currency amount as text.
  void SetSoftAV(const std::string& value) { SetParameter("soft_A_v", value); }
  void SetOfferTypes(const std::string& value) { SetParameter("offer_types", value); }
  void SetOfferName(const std::string& value) { SetParameter("offer_name", value); }
  void SetOfferItems(const Analytics::Map& value) { SetParameter("offer_items", value.ToText()); }
  void SetPriceUSD(const std::string& value) { SetParameter("price_usd", value); }
  void SetPriceGameCurrencyV(const std::string& value) { SetParameter("price_game_currency_v", value); }
  void SetPriceLocalCurrency(const std::string& value) { SetParameter("price_local_currency", value); }
  void SetPlacementID(const std::string& value) { SetParameter("placement_id", value); }
  void SetQxTriggeredBy(const std::string& value) { SetParameter("qx_triggered_by", value); }
  void SetSource(const std::string& value) { SetParameter("source", value); }
  void SetItemType(const std::string& value) { SetParameter("item_type", value); }
  void SetMissionID(const std::string& value) { SetParameter("mission_id", value); }
  void SetStoreSKU(const std::string& value) { SetParameter("store_SKU", value); }
  void SetPaymentCurrency(const std::string& value) { SetParameter("payment_currency", value); }
  void SetLocalCurrencyType(const std::string& value) { SetParameter("local_currency_type", value); }
  void SetSoftB(int value) { SetParameter("soft_B", value); }
  void SetSoftC(int value) { SetParameter("soft_C", value); }

  // The fixed part of every rewarded-video grant: a single free offer named `offerName`
  // ({offerName: 1}), all prices "0", and the placement. The caller sets "offer_name" first when
  // its placement orders it so; otherwise it is set here.
  void SetRewardedVideoOffer(const std::string& offerName, const std::string& placement);
};
