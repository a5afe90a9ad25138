#include "towers/dark_energy_projectile.h"
// STUB: to be written.
void DarkEnergyProjectile::GotFromPool() {}
void DarkEnergyProjectile::Update() {}
