#pragma once
// ExpPickup: a pooled pickup dropped by a dead enemy. It waits a moment, flies to the collection
// line (Y = 0) in scaled time and on arrival returns to its pool and pays out by its type.
#include "platform/routines/routine.h"
#include "toolkit/velmo_object_pooler.h"

class ExpPickup : public com::Velmo::Tools::VelmoObjectPooler<ExpPickup>::PooledObject {
 public:
  enum class Type { Experience = 0, Gold = 1, Health = 2 };
  Type type = Type::Experience;

  void GotFromPool() override;
  // Ends a flight cut short (the pickup went back to its pool before arriving).
  void ReleasedToPool() override;
  platform::Routine _Fly();

 private:
  void Collect();
  platform::RoutineHandle flight_;
};
