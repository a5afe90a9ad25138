// The bytes as a save file: '/inventory.json' loaded by PlayerData (first byte even) or
// '/todayShop.json' read by the shop page (odd); the rest is the file. A loaded inventory must
// save and load back to the same items.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/content_database.h"
#include "content/item_data.h"
#include "fuzz_support.h"
#include "platform/core/assets.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "progression/player_data.h"
#include "screens/menu/shop_tab.h"

namespace {

using Owned = std::vector<std::pair<std::string, bool>>;  // resources name, equipped

Owned Items(const PlayerData& wallet) {
  Owned out;
  for (const auto& item : wallet.inventory()) out.emplace_back(item->data.resourcesName, item->data.equipped);
  return out;
}

void Setup() {
  static bool done = [] {
    fuzz::QuietLog();
    platform::Prefs::OpenInMemory();
    // The shipped item templates, so that real names load.
    static ContentDatabase::LoadResult content = ContentDatabase::Load(platform::Assets::Path("content"));
    PlayerData::SetItemTemplateLookup(
        [](const std::string& name) -> const Item* { return content.content->FindItem(name); });
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Setup();
  if (size == 0) return 0;
  const auto dir = fuzz::ScratchDir() / "data";
  fuzz::EmptyDir(dir);
  platform::DataFolder::Set(dir.string());
  const std::string text(fuzz::Text(data + 1, size - 1));

  if (data[0] % 2 == 0) {
    FUZZ_CHECK(platform::Files::WriteAllText(PlayerData::InventoryPath(), text));
    PlayerData wallet;
    wallet.LoadInventory();
    const Owned loaded = Items(wallet);
    FUZZ_CHECK(wallet.SaveInventory());
    PlayerData again;
    again.LoadInventory();
    FUZZ_CHECK(Items(again) == loaded);
  } else {
    FUZZ_CHECK(platform::Files::WriteAllText(ShopTab::SavePath(), text));
    ShopTab shop;
    shop.LoadData();
    const int day = shop.todayShopOffers.day;
    FUZZ_CHECK(day == -1 || (day >= 1 && day <= 31));
  }
  return 0;
}
