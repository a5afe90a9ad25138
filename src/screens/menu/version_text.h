#pragma once
// VersionText: a label that reads "v" + the application's version, set when first enabled.
#include "platform/core/behaviour.h"

class VersionText : public platform::Behaviour {
 public:
  void OnEnable() override;

 private:
  bool firstEnable_ = true;
};
