#pragma once
// The shop page built over test content the way the menu builds it: the run-long managers (wallet,
// levels, towers), a canvas with a page rect and an overlay rect, BuildShopPage, one frame. The
// content is small and fixed: the three free offers, six drawable offers for the three random
// slots and, when a test adds them, chest offers. Times come from the fixed trusted clock.
#include <deque>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "content/buy_option.h"
#include "content/chest_data.h"
#include "content/content_database.h"
#include "content/daily_offer_option_scriptable.h"
#include "content/item_data.h"
#include "content/tower_skill_card_data.h"
#include "platform/core/scene.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "progression/towers_manager.h"
#include "screens/menu/daily_offer_option.h"
#include "screens/menu/shop_page_prefab.h"
#include "screens/menu/shop_tab.h"
#include "screens/ui_build.h"
#include "support/content_fixture.h"

namespace wktest {

class ShopPageTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    content.AddWorld(5);
    DailyOfferOption::SetItemTemplateLookup([this](const std::string& name) -> const Item* {
      for (const Item& item : itemTemplates)
        if (item.data.resourcesName == name) return &item;
      return nullptr;
    });
    archer = &AddTower("Archer", UnlockType::Start);
    cannon = &AddTower("Cannon", UnlockType::Progression);
    sword = &AddItem("KnightSword", "Knight Sword", 1);
    ShopContent& shop = Shop();
    shop.dailyOfferSlots = 6;
    shop.freeGemsDailyOffer =
        &AddOffer("free_gems", OfferType::currency, {Video("RV_ShopFreeGems"), Video("RV_ShopFreeGems")});
    Edit(shop.freeGemsDailyOffer).currencyGiven = CurrencyType::Gems;
    Edit(shop.freeGemsDailyOffer).amount = 5;
    shop.freeGoldDailyOffer =
        &AddOffer("free_gold", OfferType::currency, {Price(CurrencyType::Gold, 0), Video("RV_ShopFreeGold")});
    Edit(shop.freeGoldDailyOffer).amount = 100;
    freeChest = &AddChest("Tower Chest", true);
    DailyOfferOptionScriptable& fc = AddOffer("free_chest", OfferType::chest, {Video("RV_ShopFreeChest")});
    fc.chestPrefab = freeChest;
    shop.freeChestDailyOffer = &fc;
  }
  void TearDown() override {
    DailyOfferOption::SetItemTemplateLookup({});
    BattleTest::TearDown();
  }

  static ShopContent& Shop() { return ContentDatabase::Instance().shop; }
  static DailyOfferOptionScriptable& Edit(const DailyOfferOptionScriptable* o) {
    return const_cast<DailyOfferOptionScriptable&>(*o);
  }
  static BuyOption Price(CurrencyType currency, int amount) {
    BuyOption b;
    b.currencyType = currency;
    b.amount = amount;
    return b;
  }
  static BuyOption Video(const std::string& placement) {
    BuyOption b;
    b.currencyType = CurrencyType::RewardedVideo;
    b.rvPlacementName = placement;
    return b;
  }

  TowerSkillCardData& AddTower(const std::string& name, UnlockType unlock) {
    TowerSkillCardData& t = towerRecords.emplace_back();
    t.skillName = name;
    t.unlockType = unlock;
    return t;
  }
  Item& AddItem(const std::string& resourcesName, const std::string& itemName, int rarity) {
    Item& item = itemTemplates.emplace_back();
    item.data.resourcesName = resourcesName;
    item.data.itemName = itemName;
    item.data.rarity = rarity;
    item.data.damage = 12;
    item.data.health = 3;
    item.data.description = "Well balanced and sharp.";
    return item;
  }
  ChestData& AddChest(const std::string& name, bool towersExp) {
    ChestData& c = chestRecords.emplace_back();
    c.chestName = name;
    c.towersExp = towersExp;
    c.rewardAmount = towersExp ? 10 : 1;
    c.maxDifferentTowers = 1;
    if (!towersExp) c.possibleRewards = {sword};
    return c;
  }
  // An offer record (not in any list).
  DailyOfferOptionScriptable& AddOffer(const std::string& name, OfferType type, std::vector<BuyOption> steps) {
    DailyOfferOptionScriptable& o = offerRecords.emplace_back();
    o.offerName = name;
    o.offerType = type;
    o.buyOptions = std::move(steps);
    return o;
  }
  // A drawable offer: appended to the shop's list.
  DailyOfferOptionScriptable& AddDrawable(const std::string& name, OfferType type, std::vector<BuyOption> steps) {
    DailyOfferOptionScriptable& o = AddOffer(name, type, std::move(steps));
    Shop().offers.push_back(&o);
    return o;
  }
  DailyOfferOptionScriptable& AddGoldPack(const std::string& name, int gems = 20) {
    DailyOfferOptionScriptable& o = AddDrawable(name, OfferType::currency, {Price(CurrencyType::Gems, gems)});
    o.currencyGiven = CurrencyType::Gold;
    o.amount = 500;
    return o;
  }
  DailyOfferOptionScriptable& AddTowerOffer(const std::string& name, const TowerSkillCardData& tower) {
    DailyOfferOptionScriptable& o = AddDrawable(name, OfferType::towerExp, {Price(CurrencyType::Gold, 150)});
    o.towerSkillCardData = &tower;
    o.amount = 25;
    return o;
  }
  // Six drawable offers of different kinds for the three random slots.
  void AddDefaultOffers() {
    AddGoldPack("gold_pack");
    AddTowerOffer("archer_exp", *archer);
    DailyOfferOptionScriptable& item = AddDrawable("sword", OfferType::item, {Price(CurrencyType::Gems, 80)});
    item.item = sword;
    DailyOfferOptionScriptable& chest = AddDrawable("gear_chest", OfferType::chest, {Price(CurrencyType::Gems, 60)});
    chest.chestPrefab = &AddChest("Gear Chest", false);
    DailyOfferOptionScriptable& tickets = AddDrawable("tickets", OfferType::currency, {Price(CurrencyType::Gems, 30)});
    tickets.currencyGiven = CurrencyType::BossModeTicket;
    tickets.amount = 1;
    AddGoldPack("big_gold_pack", 40);
  }

  void StartManagers() {
    if (towersManager) return;
    CreateManagers();
    towersManager = MakeManager<TowersManager>("TowersManager", [this](TowersManager& m) {
      for (const TowerSkillCardData& t : towerRecords) m.allTowers.push_back(&t);
    });
  }
  // The menu's page: built and stepped one frame.
  ShopTab* Build() {
    StartManagers();
    canvas = platform::Canvas::Create("Menu", 0);
    page = wardkeep::AddRect("ShopPage", canvas->transform(), {540, 950}, {1080, 1500});
    overlays = wardkeep::AddStretchedRect("Overlays", canvas->transform());
    tab = wardkeep::BuildShopPage(page, overlays);
    world.StepFrame();
    return tab;
  }
  // The menu scene left and loaded again: the page is destroyed and built anew; the managers stay.
  ShopTab* Reload() {
    if (canvas) platform::Destroy(canvas->gameObject());
    canvas = nullptr;
    tab = nullptr;
    world.StepFrame();
    return Build();
  }
  void SetWallet(CurrencyType type, int amount) {
    StartManagers();
    playerData->RemoveCurrency(type, playerData->GetCurrencyAmount(type));
    playerData->AddCurrency(type, amount);
  }
  int Held(CurrencyType type) { return playerData->GetCurrencyAmount(type); }
  std::vector<const DailyOfferOptionScriptable*> Selection() const {
    std::vector<const DailyOfferOptionScriptable*> out;
    for (int i = 0; i < tab->SlotCount(); ++i) out.push_back(tab->SelectedOffer(i));
    return out;
  }
  DailyOfferOption* Slot(int i) const { return tab->dailyOfferOptions.at(static_cast<size_t>(i)); }
  // Slot 3 shows `offer` (the only drawable offer beside two fillers), the wallet holds `gems`
  // and no gold.
  DailyOfferOption* SlotWith(DailyOfferOptionScriptable& offer, int gems = 100) {
    Shop().offers = {&offer};
    AddGoldPack("filler_1");
    AddGoldPack("filler_2");
    platform::Prefs::SetInt(ShopTab::TodayOfferKey(3), 0);
    platform::Prefs::SetInt(ShopTab::TodayOfferKey(4), 1);
    platform::Prefs::SetInt(ShopTab::TodayOfferKey(5), 2);
    // A selection of today already exists: the slots come from the keys above.
    platform::Files::WriteAllText(SaveFile(), "{\"day\":14,\"selectedOffers\":[]}");
    StartManagers();
    SetWallet(CurrencyType::Gems, gems);
    SetWallet(CurrencyType::Gold, 0);
    Build();
    return Slot(3);
  }
  static std::string SaveFile() { return ShopTab::SavePath(); }
  static int TicketsKeyed() { return platform::Prefs::GetInt("bossmodeticket", 1); }

  std::deque<TowerSkillCardData> towerRecords;
  std::deque<DailyOfferOptionScriptable> offerRecords;
  std::deque<ChestData> chestRecords;
  const TowerSkillCardData* archer = nullptr;
  const TowerSkillCardData* cannon = nullptr;
  const Item* sword = nullptr;
  const ChestData* freeChest = nullptr;
  TowersManager* towersManager = nullptr;
  platform::Canvas* canvas = nullptr;
  platform::RectTransform* page = nullptr;
  platform::RectTransform* overlays = nullptr;
  ShopTab* tab = nullptr;
};

}  // namespace wktest
