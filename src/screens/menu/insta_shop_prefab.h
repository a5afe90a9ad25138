#pragma once
// The quick shops: one panel per currency of the content (content/quick_shops.json; the game asks
// for gold, gems and boss tickets) on a canvas of their own that survives scene loads, drawn above
// the menu and the battle. Each is a centred pop-up over a dim with a title, what the player holds,
// its wares and a close button. Made once per run; a second call logs and makes nothing.
#include <vector>

struct QuickShopData;
class QuickShopCanvas;

namespace wardkeep {

void BuildInstaShops();
// Over the given shops (tests); null when the quick shops exist already.
QuickShopCanvas* BuildInstaShops(const std::vector<QuickShopData>& shops);

}  // namespace wardkeep
