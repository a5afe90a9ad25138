#pragma once
// TalentsTab: the menu's talents page. Each socket is one entry of the small or big talent line;
// the pop-up of a socket buys it with gold, strictly in order.
#include "toolkit/cached_references.h"

class TalentsTab : public com::Velmo::Tools::CachedReferences {
 public:
  // Refreshes every socket from the bought counts.
  void AssignSockets();
  // Scrolls to the next socket to buy; run each time the page is shown.
  void ScrollToBottom();
};
