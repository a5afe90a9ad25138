#pragma once
// ContentSizeFitter: sizes its own rect to its content's minimum or preferred size (a Text's text,
// a layout group's children) along each axis it fits; rebuilt with the layout.
#include <vector>

#include "platform/core/behaviour.h"

namespace platform {

class ContentSizeFitter : public Behaviour {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  // Applies the fit along one axis (0 across, 1 up).
  void SetLayout(int axis);

  ~ContentSizeFitter() override;

 protected:
  void OnAttached() override;

 private:
  friend class LayoutRebuilder;
  std::vector<double> signature_;
  bool dirty_ = true;
};

}  // namespace platform
