// STUB: to be replaced by the health bar implementation.
#include "battle/health_bar.h"

#include "devtools/stats.h"

void HealthBar::ForceInitialize(Stats* stats) { stats_ = stats; }
void HealthBar::Start() {}
void HealthBar::Update() {}
void HealthBar::OnDestroy() {}
