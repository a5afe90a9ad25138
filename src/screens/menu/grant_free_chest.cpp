/*
 * Creates a chest from the assigned template, then saves the store; without a template it only
 * logs an error.
 */
#include "screens/menu/grant_free_chest.h"

#include "platform/core/debug.h"
#include "platform/storage/prefs.h"
#include "screens/chest/chest.h"

void GrantFreeChest::GrantChest() {
  if (!chest) {
    platform::Debug::LogError("GrantFreeChest: no chest template to grant");
    return;
  }
  wardkeep::CreateChest(*chest);
  platform::Prefs::Save();
}
