#pragma once
// GameSettings: the game-wide tuning numbers (content/settings.json).
#include <string>
#include <vector>

#include "content/asset_ref.h"

struct ChestData;

struct GameSettings {
  int maxLives = 5;
  int lifeRegenSeconds = 1800;  // one life back every 30 minutes
  int startingGold = 0;
  int startingGems = 0;
  int firstReviveCost = 50;  // gems; doubles each time
  int targetFrameRate = 90;
  int battleChestEvery = 5;  // the milestone chest: one claim per this many battles completed
  const ChestData* battleChest = nullptr;
  SpriteRef chestIcon;  // best-reward pictures of the menu map
  SpriteRef gemsIcon;
  // The options panel's privacy-policy page; the loader accepts only an http(s) address.
  std::string privacyPolicyUrl = "https://wardkeep.example/privacy";
  // The web addresses the trusted clock reads the "date" header of, tried in order: http(s)
  // addresses or bare hosts ("1.1.1.1", "host:8080/path"), which are fetched over http.
  std::vector<std::string> timeServers;
  // Trust the device clock instead of asking the network (as the --offline switch does).
  bool useDeviceClock = false;
};
