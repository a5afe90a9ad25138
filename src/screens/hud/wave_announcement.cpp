#include "screens/hud/wave_announcement.h"

void WaveAnnouncement::ShowWaveAnnouncement(int waveNumber, bool isElite) {
  lastWaveNumber = waveNumber;
  lastWasElite = isElite;
  ++announcements;
}
