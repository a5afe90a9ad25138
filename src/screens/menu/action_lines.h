#pragma once
// ActionLines: a one-shot burst of speed lines out of its rect's centre (the new-world
// presentation's flourish). Play builds the lines on first use, then sends each from the inner
// radius to the outer one while it fades out; a Play during a burst starts it over.
#include <vector>

#include "platform/core/math.h"
#include "toolkit/cached_references.h"

namespace platform {
class Image;
}

class ActionLines : public com::Velmo::Tools::CachedReferences {
 public:
  int lineCount = 16;
  float innerRadius = 120;
  float outerRadius = 520;
  float duration = 0.7f;
  platform::Vector2 lineSize{14, 150};
  platform::Color color{1, 0.96f, 0.8f, 0.9f};

  void Play();
  // A burst is moving.
  bool IsPlaying() const;

 private:
  std::vector<platform::Image*> lines_;
};
