/*
 * Builds ZoneParameters by hand for projection tests. A projection name containing "NAD 27"
 * selects the NAD 27 semi-major axis and eccentricity; any other name gets 6378137 with e = √(2f −
 * f²) from the flattening. Parallels and azimuth default to kNoValue.
 */
#pragma once
// Zone parameters written out by hand: GRS 80, or Clarke 1866 for the NAD 27
// forms.

#include <cmath>
#include <string>

#include "geodesy/Angles.h"
#include "geodesy/Projection.h"

namespace zv::test {

inline ZoneParameters Zone(const char* projection, double phi0, double lambda0, double k0,
                           double falseNorthing, double falseEasting, double phiS = kNoValue,
                           double phiN = kNoValue, double azimuth = kNoValue) {
  const bool nad27 = std::string(projection).find("NAD 27") != std::string::npos;
  const double f = 1 / 298.257222101;
  ZoneParameters d{};
  d.projection = projection;
  d.a = nad27 ? 6378206.4 : 6378137.0;
  d.e = nad27 ? 0.08227185422300323 : std::sqrt(2 * f - f * f);
  d.phi0 = phi0, d.lambda0 = lambda0, d.k0 = k0;
  d.falseNorthing = falseNorthing, d.falseEasting = falseEasting;
  d.phiS = phiS, d.phiN = phiN, d.azimuth = azimuth;
  return d;
}

}  // namespace zv::test
