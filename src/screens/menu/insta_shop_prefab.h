#pragma once
// The quick shops: one panel per currency the game asks for (gold, gems, boss tickets) on a
// canvas of their own that survives scene loads, above the menu and the battle. Made once per
// run; a second call logs and makes nothing.
namespace wardkeep {

void BuildInstaShops();

}  // namespace wardkeep
