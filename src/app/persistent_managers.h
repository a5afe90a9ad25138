#pragma once
// The managers that live for the whole run, made in the first scene: each on its own object,
// which survives scene loads (a later duplicate destroys itself).
namespace wardkeep {

void CreatePersistentManagers();

// The developer's switch: every tutorial stored as done and every feature it unlocks unlocked,
// through the test override (a TestingObject with skipTutorials, made if there is none).
void SkipAllTutorials();

}  // namespace wardkeep
