/*
 * Gives the panel tests one behaviour with known starting values. Its members are registered by
 * address, so an edit made through a registered field changes this object directly.
 */
#pragma once
// A behaviour that marks one member of every kind, for the panel tests.
#include <string>

#include "devtools/debug_members.h"
#include "platform/core/math.h"
#include "toolkit/cached_references.h"

namespace wktest {

class MarkedBehaviour : public com::Velmo::Tools::CachedReferences {
 public:
  int count = 3;
  float speed = 1.5f;
  std::string title = "keep";
  bool enabledFlag = false;
  platform::Vector3 offset{1, 2, 3};
  platform::Vector2 size{4, 5};
  int watched = 7;
  int calls = 0;
  int edits = 0;

  void DescribeDebugMembers(::Velmo::DebugMembers& m) override {
    m.DebugField("watched", &watched);
    m.DebugField("title", &title);
    // Only this field passes a callback, so edits can show that the callback ran and not just that
    // the value changed.
    m.ConsoleField("count", &count, [this] { ++edits; });
    m.ConsoleField("speed", &speed);
    m.ConsoleField("title", &title);
    m.ConsoleField("enabledFlag", &enabledFlag);
    m.ConsoleField("offset", &offset);
    m.ConsoleField("size", &size);
    m.ConsoleFunction("Ping", [this] { ++calls; });
  }
};

}  // namespace wktest
