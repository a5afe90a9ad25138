#pragma once
// CurrencyOffer: an exchange of one currency for another (the shop and the quick shops); real
// money only logs its request.
#include "platform/core/math.h"
#include "toolkit/cached_references.h"

namespace platform {
class Transform;
}
struct CurrencyOfferData;

class CurrencyOffer : public com::Velmo::Tools::CachedReferences {
 public:
  void ExecuteOffer();
};

namespace wardkeep {

// One exchange tile under `parent` (a layout container places it), `size` canvas units large.
CurrencyOffer* BuildCurrencyOffer(platform::Transform* parent, const CurrencyOfferData& data, platform::Vector2 size);

}  // namespace wardkeep
