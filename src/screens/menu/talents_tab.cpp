#include "screens/menu/talents_tab.h"

// STUB
void TalentsTab::AssignSockets() {}
void TalentsTab::ScrollToBottom() {}
