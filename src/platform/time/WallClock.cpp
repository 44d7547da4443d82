#include "platform/time/WallClock.h"

namespace mirel {
namespace {

const WallClock*& Installed() {
  static const WallClock* installed = nullptr;
  return installed;
}

}  // namespace

const WallClock& WallClock::Current() {
  static const SystemWallClock system;
  const WallClock* installed = Installed();
  return installed ? *installed : system;
}

WallClock::Scoped::Scoped(const WallClock& clock) : previous_(Installed()), clock_(&clock) { Installed() = &clock; }

WallClock::Scoped::~Scoped() {
  // Scopes end in reverse order; one that ends out of turn leaves the newer clock in place.
  if (Installed() == clock_) Installed() = previous_;
}

}  // namespace mirel
