#pragma once
// WaveAnnouncement: the banner shown at the start of every wave of a world battle. For now a
// stand-in that keeps the last wave announced; the battle HUD work animates it.
#include "platform/core/game_object.h"

class WaveAnnouncement : public platform::Behaviour {
 public:
  int lastWaveNumber = 0;  // 1-based; 0 before the first
  bool lastWasElite = false;
  int announcements = 0;
  void ShowWaveAnnouncement(int waveNumber, bool isElite);
};
