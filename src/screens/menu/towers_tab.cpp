#include "screens/menu/towers_tab.h"

void TowersTab::Selected() {}  // STUB
