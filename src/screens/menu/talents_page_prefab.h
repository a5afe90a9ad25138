#pragma once
// The talents page of the menu: the two talent lines as sockets in a scrolling view, and the
// socket pop-up with the buy button (on `overlays`, above the bars).
namespace platform {
class RectTransform;
}
class TalentsTab;

namespace wardkeep {

TalentsTab* BuildTalentsPage(platform::RectTransform* page, platform::RectTransform* overlays);

}  // namespace wardkeep
