// STUB: to be replaced by the wave scheduler implementation.
#include "battle/wave_manager.h"

const LevelDataScriptable* WaveManager::CurrentLevel() const { return nullptr; }
const Wave* WaveManager::CurrentWave() const { return nullptr; }
int WaveManager::AmountOfWaves() const { return 0; }
float WaveManager::GroupSpawnTime() const { return std::numeric_limits<float>::infinity(); }
int WaveManager::GroupSize() const { return 0; }
void WaveManager::StartWave() {}
void WaveManager::NextWave() {}
void WaveManager::BossDefeated() {}
void WaveManager::LevelCompleted() {}
void WaveManager::UpdateBossHealth() {}
platform::Routine WaveManager::_StartWaveTimer() { co_return; }
platform::Routine WaveManager::_WaitForEnemiesAndCompleteLevel() { co_return; }
void WaveManager::Start() {}
void WaveManager::Update() {}
void WaveManager::StopWaveTimer() {}
