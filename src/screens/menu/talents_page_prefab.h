#pragma once
// The talents page of the menu: the two talent lines as a path of sockets climbing a scrolling
// view from the bottom, and the socket pop-up with the buy button (on the page, above the list).
namespace platform {
class RectTransform;
}
class TalentsTab;

namespace wardkeep {

// `overlays` is not needed: the pop-up follows its socket inside the page.
TalentsTab* BuildTalentsPage(platform::RectTransform* page, platform::RectTransform* overlays);

}  // namespace wardkeep
