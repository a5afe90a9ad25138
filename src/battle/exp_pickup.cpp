// STUB: to be replaced by the pickups implementation.
#include "battle/exp_pickup.h"

void ExpPickup::GotFromPool() {}
platform::Routine ExpPickup::_Fly() { co_return; }
void ExpPickup::Collect() {}
