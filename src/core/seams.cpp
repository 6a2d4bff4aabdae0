/*
 * Holds the seams in force in one file-local Seams, which CurrentSeams hands out by reference. A
 * ScopedSeams copies the whole set, replaces only the fields its argument sets, and its destructor
 * restores the copy, so nested scopes unwind in reverse order.
 */
#include "core/seams.h"

namespace qelu {
namespace {

Seams seams_in_force;

template <typename T>
void Override(T& field, T replacement) {
  // A null replacement keeps the current value, so a scope can replace one seam and inherit the
  // rest from the scope outside it.
  if (replacement) field = replacement;
}

}  // namespace

const Seams& CurrentSeams() { return seams_in_force; }

ScopedSeams::ScopedSeams(const Seams& replacement) : previous_(seams_in_force) {
  Override(seams_in_force.Ui, replacement.Ui);
  Override(seams_in_force.Clock, replacement.Clock);
  Override(seams_in_force.Pause, replacement.Pause);
  Override(seams_in_force.DelayedOperations, replacement.DelayedOperations);
  Override(seams_in_force.ExitWindows, replacement.ExitWindows);
  Override(seams_in_force.ShowDocument, replacement.ShowDocument);
}

ScopedSeams::~ScopedSeams() { seams_in_force = previous_; }

}  // namespace qelu
