// Cross-check against PROJ. The projection forms: for each zone, a grid of
// points over its area of use, forward and inverse, convergence and scale
// factor. The reference is PROJ on a +proj string built from the very same
// parameters. When the zone names an EPSG code, that reference is compared
// with PROJ's EPSG definition too, which checks the catalog's parameters.
// And the localization tool's factors.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "EpsgZone.h"
#include "geodesy/Projection.h"
#include "geodesy/ZoneTestSupport.h"
#include "pintrel/Localizer.h"
#include "platform/Profile.h"
#include "platform/ScriptedUi.h"

namespace zv::oracle {
namespace {

constexpr double kUsFootMeters = 1200.0 / 3937.0;
constexpr double kDeg = 3.14159265358979323846 / 180.0;

struct OracleZone {
  std::string name;
  ZoneParameters definition{};
  int epsg = 0;  // 0: none; its area of use gives the sample points
  // Sample extent in degrees (east-positive) when there is no EPSG area:
  // west, south, east, north.
  std::array<double, 4> extent{};
};

// Position (metres), convergence (arc seconds), scale factor (ppm), and the
// catalog against EPSG (metres).
enum { kPosition, kConvergence, kScale, kEpsg };
const char* const kWhat[] = {"position", "convergence", "scale", "catalog against EPSG"};
using Values = std::array<double, 4>;

// The largest differences of a form, where they were found, and the largest
// position difference over the whole areas of use.
struct Worst {
  Values value{};
  std::string at[4];
  double wholeArea = 0.0;
  int zones = 0;
  void note(int what, double v, const std::string& where) {
    if (!(v <= value[what])) {  // NaN counts as worst
      value[what] = v;
      at[what] = where;
    }
  }
};

std::string Fixed(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

// The +proj string of the zone, in metres, with the same parameters.
std::string ProjString(const ZoneParameters& d, bool usSurveyFeet) {
  const double toMeters = usSurveyFeet ? kUsFootMeters : 1.0;
  const std::string tail = " +x_0=" + Fixed(d.falseEasting * toMeters) +
                           " +y_0=" + Fixed(d.falseNorthing * toMeters) + " +a=" + Fixed(d.a) +
                           " +es=" + Fixed(d.e * d.e) + " +units=m";
  const std::string origin = " +lat_0=" + Fixed(d.phi0 / kDeg);
  const std::string lon0 = Fixed(std::remainder(-d.lambda0, 2 * M_PI) / kDeg),
                    k0 = " +k_0=" + Fixed(d.k0);
  const std::string p = d.projection;
  if (p == kTransverseMercator || p == kTransverseMercatorNad27)
    return "+proj=tmerc" + origin + " +lon_0=" + lon0 + k0 + tail;
  if (p == kLambertTwoParallels || p == kLambertNad27) {
    return "+proj=lcc +lat_1=" + Fixed(d.phiS / kDeg) + " +lat_2=" + Fixed(d.phiN / kDeg) + origin +
           " +lon_0=" + lon0 + tail;
  }
  if (p == kLambertOneParallel)
    return "+proj=lcc +lat_1=" + Fixed(d.phi0 / kDeg) + origin + " +lon_0=" + lon0 + k0 + tail;
  return "+proj=omerc +no_uoff" + origin + " +lonc=" + lon0 + " +alpha=" + Fixed(d.azimuth / kDeg) +
         k0 + tail;
}

// The goal of each form in its fit area, in the order of Values (foot-rounded
// false origins and the rounded azimuth of Alaska zone 1 against EPSG).
Values GoalOf(const std::string& form) {
  // The Transverse Mercator scale series stops at L^4: 0.008 ppm at the edge
  // of the Michigan zones of 1934, 4.8 degrees from their central meridian.
  if (form == kTransverseMercatorNad27) return {0.001, 0.001, 0.01, 0.002};
  if (form == kLambertNad27) return {0.01, 1e-4, 0.001, 0.002};
  // The one-parallel scale series stops at s^4: 0.24 ppm three degrees of
  // latitude from the standard parallel.
  if (form == kLambertOneParallel) return {0.001, 0.001, 0.5, 0.002};
  return {0.001, 0.001, 0.005, 0.002};
}

// Checks one zone on 8 x 8 points; adds its differences to its form's.
void Check(std::map<std::string, Worst>& forms, const OracleZone& z) {
  const ProjectionZone zone = Projection_SetZone(z.definition);
  ASSERT_EQ(zone.status, ProjectionStatus::Ok) << z.name;
  const std::string definition = ProjString(z.definition, zone.usSurveyFeet);
  PJ* ref = proj_create(nullptr, definition.c_str());
  ASSERT_NE(ref, nullptr) << z.name << ": " << definition;

  std::optional<test::EpsgZone> epsg;
  auto [west, south, east, north] = z.extent;
  if (z.epsg != 0) {
    epsg.emplace(z.epsg);
    EXPECT_TRUE(epsg->ok() && epsg->hasArea) << z.name << ": EPSG:" << z.epsg;
    const std::string& units = z.definition.linearUnits;
    EXPECT_DOUBLE_EQ(epsg->toMeters, units == "Meters"               ? 1.0
                                     : units == "International Feet" ? 0.3048
                                                                     : kUsFootMeters)
        << z.name << ": " << units;
    west = epsg->west, south = epsg->south, east = epsg->east, north = epsg->north;
  }
  if (east < west) east += 360.0;  // across the 180th meridian

  // A zone is summed up in its form, the NAD 27 Alaska zones 2 to 9 (EPSG
  // 26732 to 26739) apart.
  const bool alaska27 = z.epsg >= 26732 && z.epsg <= 26739;
  Worst& form = forms[alaska27 ? "Alaska zones 2-9 (NAD 27)" : z.definition.projection];
  ++form.zones;
  const double unit = zone.usSurveyFeet ? kUsFootMeters : 1.0, a = z.definition.a;
  for (int i = 0; i < 64; ++i) {
    const double latDeg = south + (north - south) * (i / 8) / 7;
    double lonDeg = west + (east - west) * (i % 8) / 7;
    if (lonDeg > 180.0) lonDeg -= 360.0;
    const double phi = latDeg * kDeg, lambda = std::fmod(2 * M_PI - lonDeg * kDeg, 2 * M_PI);
    const PJ_COORD in = proj_coord(lonDeg * kDeg, phi, 0, 0);
    const PJ_XY r = proj_trans(ref, PJ_FWD, in).xy;
    const PJ_FACTORS f = proj_factors(ref, in);
    const std::string at = z.name + " at " + Fixed(latDeg) + "," + Fixed(lonDeg);

    // Forward, and the inverse of PROJ's grid position.
    const GridPoint g = Projection_GeographicToGrid(zone, phi, lambda);
    const GeographicPoint p = Projection_GridToGeographic(zone, r.y / unit, r.x / unit);
    Worst point;
    point.note(kPosition, std::hypot(g.easting * unit - r.x, g.northing * unit - r.y), at);
    point.note(kPosition,
               std::hypot(a * (p.phi - phi), a * std::cos(phi) * ReduceAngle(p.lambda - lambda)),
               at);
    for (const double c : {g.convergence, p.convergence})
      point.note(kConvergence, std::fabs(c - f.meridian_convergence) / kDeg * 3600.0, at);
    for (const double s : {g.scaleFactor, p.scaleFactor})
      point.note(kScale, std::fabs(s - f.meridional_scale) * 1e6, at);
    if (epsg && epsg->ok()) {
      const PJ_XY e = epsg->forward(latDeg, lonDeg);
      point.note(kEpsg, std::hypot(r.x - e.x * epsg->toMeters, r.y - e.y * epsg->toMeters), at);
    }
    if (!(point.value[kPosition] <= form.wholeArea)) form.wholeArea = point.value[kPosition];
    // The NAD 27 Lambert equations are fit where their series in the meridian
    // distance hold: within a degree of latitude of the standard parallels.
    // The other forms are fit over the whole area of use.
    const ZoneParameters& d = z.definition;
    const bool fit =
        !std::holds_alternative<Lambert27Zone>(zone.record) ||
        (phi >= std::min(d.phiS, d.phiN) - kDeg && phi <= std::max(d.phiS, d.phiN) + kDeg);
    for (int k = 0; k < 4; ++k)
      if (fit || k == kEpsg) form.note(k, point.value[k], point.at[k]);
  }
  proj_destroy(ref);
}

void ExpectGoals(const std::map<std::string, Worst>& forms) {
  std::printf("\nLargest differences from PROJ %s (fit area; forward and inverse):\n",
              proj_info().version);
  for (const auto& [name, w] : forms) {
    std::printf("  %s, %d zones: %.3e m (whole area %.3e m), %.2e\", %.2e ppm, EPSG %.3e m\n",
                name.c_str(), w.zones, w.value[kPosition], w.wholeArea, w.value[kConvergence],
                w.value[kScale], w.value[kEpsg]);
    for (int k = 0; k < 4; ++k)
      EXPECT_LE(w.value[k], GoalOf(name)[k]) << name << ": " << kWhat[k] << " at " << w.at[k];
  }
}

// No shipped zone uses the one-parallel cone: a made-up zone 6 degrees tall.
TEST(ProjectionOracle, OneParallelCone) {
  const OracleZone z{"One parallel 40 N",
                     test::Zone(kLambertOneParallel, 40 * kDeg, 100 * kDeg, 0.9999, 1e5, 5e5),
                     0,
                     {-104, 37, -96, 43}};
  std::map<std::string, Worst> forms;
  Check(forms, z);
  ExpectGoals(forms);
}

TEST(ProjectionOracle, EveryShippedZone) {
  const std::string appFolder = std::string(ZV_SOURCE_DIR) + "/appdata";
  const std::vector<std::string> sections = ReadProfileSections(ZonesPath(appFolder));
  ASSERT_FALSE(sections.empty());
  std::map<std::string, Worst> forms;
  for (const std::string& section : sections) {
    SCOPED_TRACE(section);
    const size_t tilde = section.find('~');
    ASSERT_NE(tilde, std::string::npos);
    ScriptedUi ui;
    const ZoneParameters d =
        ResolveZone(ui, appFolder, section.substr(0, tilde), section.substr(tilde + 1));
    EXPECT_TRUE(ui.boxes.empty()) << ui.onlyText();
    const OracleZone z{section, d, test::EpsgCode(d.fullName)};
    EXPECT_NE(z.epsg, 0) << "no EPSG code in the Full Name " << d.fullName;
    Check(forms, z);
  }
  ExpectGoals(forms);
}

// The localization tool's factors against PROJ's scale factor (proj_factors)
// and the elevation factor R / (R + h), R = sqrt(M N), worked out here from
// the meridian and prime vertical radii of GRS 80.
TEST(LocalOracle, FactorsMatchProjAndTheElevationFormula) {
  // The zone, its EPSG code, latitude and longitude (east-positive) and height.
  const std::tuple<const char*, int, double, double, double> cases[] = {
      {"Alabama East 0101", 26929, 32.5, -85.9, 180.0},        // Transverse Mercator
      {"Wisconsin Central 4802", 2288, 44.51, -89.6, 302.99},  // Lambert, U.S. survey feet
      {"Alaska Zone 1 5001", 26931, 57.0, -134.0, 1500.0},     // oblique Mercator
  };
  const double a = 6378137.0, f = 1.0 / 298.257222101, e2 = f * (2.0 - f);
  for (const auto& [zone, code, lat, lon, h] : cases) {
    SCOPED_TRACE(zone);
    test::EpsgZone epsg(code);
    ASSERT_TRUE(epsg.ok());
    const PJ_XY grid = epsg.forward(lat, lon);
    const std::optional<local::PointFactors> got =
        local::FactorsAt(ZV_SOURCE_DIR "/appdata", "State Plane 1983", zone, grid.y, grid.x, h);
    ASSERT_TRUE(got.has_value());
    const double phi = lat * M_PI / 180.0;
    EXPECT_NEAR(got->latitude, phi, 1e-9);
    EXPECT_NEAR(got->gridScale, epsg.factors(lat, lon).meridional_scale, 1e-9);

    const double w2 = 1.0 - e2 * std::sin(phi) * std::sin(phi);
    const double m = a * (1.0 - e2) / std::pow(w2, 1.5), n = a / std::sqrt(w2);
    const double r = std::sqrt(m * n);
    EXPECT_NEAR(got->elevationFactor, r / (r + h), 1e-12);
    EXPECT_DOUBLE_EQ(got->combined, got->gridScale * got->elevationFactor);
  }
}

}  // namespace
}  // namespace zv::oracle
