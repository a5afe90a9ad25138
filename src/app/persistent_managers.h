#pragma once
// The managers that live for the whole run, made in the first scene: each on its own object,
// which survives scene loads (a later duplicate destroys itself).
namespace wardkeep {

void CreatePersistentManagers();

}  // namespace wardkeep
