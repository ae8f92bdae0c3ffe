// Zones imported from EPSG: each imported zone is saved into a catalog,
// resolved and projected by the program, and compared with PROJ's own
// definition of the system.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "EpsgZone.h"
#include "geodesy/Angles.h"
#include "geodesy/Catalogs.h"
#include "geodesy/Projection.h"
#include "geodesy/epsg/EpsgImport.h"
#include "platform/ScriptedUi.h"
#include "support/TempDir.h"

namespace zv {
namespace {

// The application data in the source tree, which holds the datum and ellipsoid catalogs.
const std::string kAppData = ZV_SOURCE_DIR "/appdata";
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// The code, and the projection, units, datum and computational ellipsoid imported.
using Text = const char*;
// An empty datum means no catalog datum matched. The case then names the computational ellipsoid
// instead, and the other way round.
const std::tuple<Text, Text, Text, Text, Text> kCases[] = {
    {"26916", kTransverseMercator, kMeters, "NAD 83", ""},       // UTM
    {"32616", kTransverseMercator, kMeters, "", "WGS 84"},       // no WGS 84 datum in the catalog
    {"7587", kTransverseMercator, kUsSurveyFeet, "NAD 83", ""},  // WISCRS, NAD83(2011)
    {"7590", kLambertOneParallel, kUsSurveyFeet, "NAD 83", ""},  // WISCRS Bayfield
    {"3448", kLambertOneParallel, kMeters, "", "WGS 84"},        // Jamaica
    {"2288", kLambertTwoParallels, kUsSurveyFeet, "NAD 83", ""},
    {"32054", kLambertTwoParallels, kUsSurveyFeet, "NAD 27", ""},
    {"2994", kLambertTwoParallels, kInternationalFeet, "Washington-Oregon HPGN", ""},
    {"3078", kObliqueMercator, kMeters, "NAD 83", ""},
    {"26931", kObliqueMercator, kMeters, "NAD 83", ""},
    {"6843", kObliqueMercator, kInternationalFeet, "NAD 83", ""},  // Oregon Coast zone
};

TEST(EpsgImport, ZonesProjectAsPROJDoes) {
  test::TempDir app;
  app.copy(kAppData, {"datums.ini", "ellipsoids.ini"});
  for (const auto& [code, projection, units, datum, ellipsoid] : kCases) {
    SCOPED_TRACE(code);
    // The import matches the zone's datum and ellipsoid against the catalogs copied into the
    // temporary folder.
    EpsgZone imported = ZoneFromEpsg(code, app.path());
    ASSERT_EQ(imported.error, "");
    ZoneRecord& z = imported.zone;
    EXPECT_NE(z.fullName.find(std::string("(EPSG:") + code + ")"), std::string::npos);
    EXPECT_EQ(z.projection, projection);
    EXPECT_EQ(z.linearUnits, units);
    EXPECT_EQ(z.horizontalDatum, datum) << imported.datumNote;
    EXPECT_EQ(z.computationalEllipsoid, ellipsoid) << imported.datumNote;
    EXPECT_FALSE(imported.datumNote.empty());

    // Saved under the system "EPSG" with the code as the zone name, so ResolveZone can find it by
    // these two keys.
    z.coordinateSystem = "EPSG";
    z.zone = code;
    ASSERT_TRUE(ZoneStore(app.file("zones.ini")).save(z));
    ScriptedUi ui;
    const ProjectionZone zone = Projection_SetZone(ResolveZone(ui, app.path(), "EPSG", code));
    ASSERT_EQ(zone.status, ProjectionStatus::Ok);

    const test::EpsgZone proj(std::atoi(code));
    ASSERT_TRUE(proj.ok() && proj.hasArea);
    // If the area of use crosses the 180th meridian, east is below west. Adding 360 makes the span
    // positive.
    const double east = proj.east < proj.west ? proj.east + 360.0 : proj.east;
    double largest = 0.0;
    for (int i = 0; i < 16; ++i) {
      // A 4 x 4 grid over the area: i / 4 picks the row and i % 4 the column, at fractions 0.1,
      // 0.367, 0.633 and 0.9. For example, i = 5 samples both at 0.1 + 0.8 / 3 ≈ 0.367.
      const double lat = proj.south + (proj.north - proj.south) * (0.1 + 0.8 * (i / 4) / 3.0);
      const double lon = proj.west + (east - proj.west) * (0.1 + 0.8 * (i % 4) / 3.0);
      // The program's longitude is in radians measured westward, from 0 to 2π. An east longitude
      // lon > 0 becomes 2π − lon and a negative one becomes −lon. For example, −90 becomes π/2 and
      // 10 becomes 2π minus 10 degrees.
      const double west =
          lon > 0.0 ? 2.0 * kPi - lon * kDegreesToRadians : -lon * kDegreesToRadians;
      const GridPoint g = Projection_GeographicToGrid(zone, lat * kDeg, west);
      // Longitudes unwrapped past 180 are brought back into the −180 to 180 range before going to
      // PROJ.
      const PJ_XY expected = proj.forward(lat, lon > 180.0 ? lon - 360.0 : lon);
      // The program's grid values are in meters. They are converted to the zone's units to match
      // PROJ's output, and toMeters turns the gap back into meters.
      const double dn = Distances_Convert(g.northing, kMeters, units) - expected.y;
      const double de = Distances_Convert(g.easting, kMeters, units) - expected.x;
      largest = std::max(largest, std::hypot(dn, de) * proj.toMeters);
    }
    // Every one of the 16 samples must agree with PROJ to within a millimetre.
    EXPECT_LT(largest, 0.001);
  }
}

TEST(EpsgImport, RefusesWhatTheProjectionsCannotExpress) {
  // Each code is paired with a fragment its error text must contain.
  const std::pair<const char*, const char*> refused[] = {
      {"3031", "Polar Stereographic (variant B)"},
      {"5070", "Albers Equal Area"},
      {"4326", "not a projected coordinate system"},
      {"3375", "rectified grid angle"},
      {"27572", "prime meridian is Paris"},
      {"2136", "its unit (Gold Coast foot)"},
      {"20935", "ellipsoid Clarke 1880 (Arc) (semimajor axis 6378249.145"},
      {"9999999", "EPSG:9999999 is not in PROJ's database."},
  };
  for (const auto& [code, reason] : refused) {
    // A refused import leaves the projection empty.
    const EpsgZone z = ZoneFromEpsg(code, kAppData);
    EXPECT_NE(z.error.find(reason), std::string::npos) << code << ": " << z.error;
    EXPECT_EQ(z.zone.projection, "") << code;
  }
  // The search gives the same reason, without the catalogs.
  const EpsgSearch albers = SearchEpsg("5070");
  ASSERT_EQ(albers.candidates.size(), 1u);
  EXPECT_NE(albers.candidates[0].refusal.find("Albers"), std::string::npos);
}

TEST(EpsgImport, SearchesByCodeOrWordsOfTheName) {
  // The code may carry a lowercase "epsg:" prefix and surrounding spaces.
  const EpsgSearch byCode = SearchEpsg(" epsg:2288 ");
  ASSERT_EQ(byCode.error, "");
  ASSERT_EQ(byCode.candidates.size(), 1u);
  EXPECT_EQ(byCode.candidates[0].name, "NAD83 / Wisconsin Central (ftUS)");

  // Words match regardless of letter case. Every result must name WISCRS Adams, be importable, and
  // come in name order.
  const EpsgSearch county = SearchEpsg("wiscrs ADAMS");
  std::vector<std::string> codes;
  for (const EpsgCandidate& c : county.candidates) {
    EXPECT_NE(c.name.find("WISCRS Adams"), std::string::npos) << c.name;
    EXPECT_EQ(c.refusal, "") << c.name;
    codes.push_back(c.code);
  }
  for (const char* code : {"7528", "7587"})
    EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
  EXPECT_TRUE(std::is_sorted(county.candidates.begin(), county.candidates.end(),
                             [](auto& x, auto& y) { return x.name < y.name; }));

  // The second argument caps the number of candidates returned.
  EXPECT_EQ(SearchEpsg("nad83 oregon", 5).candidates.size(), 5u);
  EXPECT_TRUE(SearchEpsg("   ").candidates.empty());
}

TEST(EpsgImport, WithoutPROJDatabaseSaysSo) {
  test::TempDir empty;
  const char* before = std::getenv("PROJ_DATA");
  // The variable is saved so that it can be restored, since setenv changes it for the rest of the
  // test process.
  const std::string saved = before ? before : "";
  setenv("PROJ_DATA", empty.path().c_str(), 1);
  const EpsgSearch search = SearchEpsg("2288");
  const EpsgZone zone = ZoneFromEpsg("2288", kAppData);
  // Restored before any check, so a failed expectation cannot leave the variable pointing at the
  // empty folder.
  if (before) {
    setenv("PROJ_DATA", saved.c_str(), 1);
  } else {
    unsetenv("PROJ_DATA");
  }
  EXPECT_NE(search.error.find("proj.db"), std::string::npos);
  EXPECT_TRUE(search.candidates.empty());
  EXPECT_EQ(zone.error, search.error);
  // Once the variable is restored, the same search finds the code again.
  EXPECT_EQ(SearchEpsg("2288").candidates.size(), 1u);
}

}  // namespace
}  // namespace zv
