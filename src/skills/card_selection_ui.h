#pragma once
// CardSelectionUI: the card screen of a battle level-up. The draft work gives it its dealing,
// rerolls and pick; until then it is the object whose being active means "a card choice is open".
#include "toolkit/cached_references.h"

class CardSelectionUI : public com::Velmo::Tools::CachedReferences {};
