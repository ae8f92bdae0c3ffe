#pragma once
// Angles written as degrees, minutes and seconds, and the error a call throws.

#include <functional>

#include "geodesy/Angles.h"
#include "platform/Error.h"

namespace zv::test {

// An angle given in degrees, minutes and seconds, in radians.
inline double Dms(double degrees, double minutes = 0, double seconds = 0) {
  return (degrees + minutes / 60 + seconds / 3600) * kDegreesToRadians;
}

// The error a call throws (number 0 when it throws none).
inline ZvError Thrown(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const ZvError& e) {
    return e;
  }
  return ZvError(0, "", "");
}

}  // namespace zv::test
