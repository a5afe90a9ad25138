#include "screens/menu/insta_shop_prefab.h"

namespace wardkeep {

void BuildInstaShops() {}  // STUB

}  // namespace wardkeep
