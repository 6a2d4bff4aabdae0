#pragma once
// For tests: a local clock that stands still at a given time and zone while it lives.
#include "core/date_time.h"
#include "core/seams.h"

namespace qelu {

class FixedClock : public LocalClock {
 public:
  explicit FixedClock(DateTime now, int zone_offset_minutes = 0)
      : now_(now), zone_offset_(zone_offset_minutes), in_force_(Seams{.Clock = this}) {}
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;

  DateTime Now() const override { return now_; }
  int ZoneOffsetMinutes() const override { return zone_offset_; }

 private:
  DateTime now_;
  int zone_offset_;
  ScopedSeams in_force_;
};

}  // namespace qelu
