// The point conversion driver: datum transformations with their questions,
// the vertical step, projections over the shipped zones, unit conversion and
// the single-point report. Under it, running the NGS programs: the files
// written for them (seen by small scripts standing in their place), the
// reading of their output, the failures and the clean-up.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>

#include "geodesy/Angles.h"
#include "geodesy/ConversionDriver.h"
#include "geodesy/NgsPrograms.h"
#include "geodesy/NgsTestSupport.h"
#include "platform/ScriptedUi.h"
#include "support/Boxes.h"
#include "support/Geodesy.h"
#include "support/TempDir.h"
#include "survey/SurveyTestSupport.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
constexpr double kDeg = kDegreesToRadians;
constexpr double kUsFoot = 1200.0 / 3937.0;
using test::CrLf;
using test::Dms;
using test::ReadFile;
using V = std::vector<std::string>;

SurveyPoint Geographic(const std::string& name, double lat, double lon) {
  SurveyPoint p;
  p.PointName = name;
  p.Latitude = lat;
  p.Longitude = lon;
  p.VerticalUnits = kMeters;
  return p;
}

// Both sides in the order input, output: coordinate system, zone, horizontal
// datum and units, vertical datum and units.
void Set(ConversionSettings& s, const std::array<std::string, 12>& v) {
  std::string* f[] = {&s.inputCoordinateSystem,  &s.inputZone,           &s.inputHorizontalDatum,
                      &s.inputHorizontalUnits,   &s.inputVerticalDatum,  &s.inputVerticalUnits,
                      &s.outputCoordinateSystem, &s.outputZone,          &s.outputHorizontalDatum,
                      &s.outputHorizontalUnits,  &s.outputVerticalDatum, &s.outputVerticalUnits};
  for (int i = 0; i < 12; ++i) *f[i] = v[i];
}

// A GEOID09 grid of -30.25 m around 45 N, 90 W, with the stand-in programs.
void InstallGeoid(const test::TempDir& app) {
  test::InstallAllStandIns(app.path());
  test::SaveGeoidGrid(
      app.file("NGS/GEOID/g2009u05.bin"),
      test::MakeGeoidGrid(40, 265, 0.25, 40, 40, [](double, double) { return -30.25; }));
}

class ConversionDriverTest : public ::testing::Test {
 protected:
  ConversionDriverTest() {
    test::InstallCatalogs(app.path());
    state.now = [] { return std::tm{7, 5, 9, 4, 2, 126, 0, 0, 0, 0, nullptr}; };  // 03/04/2026
  }
  test::TempDir app;
  ScriptedUi ui;
  ConversionState state;
  std::vector<SurveyPoint> one{Geographic("A", 0.7, 1.6)};
};

TEST_F(ConversionDriverTest, HorizontalDatumsWithoutMethodAskOrRefuse) {
  app.write("datums.ini", test::Ini("[NAD 83]|Ellipsoid=GRS 80|WGS 84=Same frame|[WGS 84]|"
                                    "Ellipsoid=GRS 80|[Local]|Ellipsoid=Clarke 1866"));
  // Any method other than NADCON is a pair that needs no shift.
  EXPECT_TRUE(HorizontalDatumTransformation(ui, app.path(), one, "NAD 83", "WGS 84"));
  EXPECT_TRUE(ui.boxes.empty());

  const std::string question =
      "No datum transformation exists for 'WGS 84' to 'NAD 83' but these datums share the same "
      "ellipsoid.  The coordiantes can be converted without a datum transformation but this may "
      "introduce errors.  Do you want to convert the coordinates without applying a datum "
      "transformation?";
  ui.answers = {Answer::Yes, Answer::No};
  EXPECT_TRUE(HorizontalDatumTransformation(ui, app.path(), one, "WGS 84", "NAD 83"));
  EXPECT_FALSE(HorizontalDatumTransformation(ui, app.path(), one, "WGS 84", "NAD 83"));
  EXPECT_EQ(ui.boxes.at(1).buttons, Buttons::YesNo);
  EXPECT_EQ(test::Take(ui),
            "  Convert Coordiantes Without Datum Transformation?: " + question +
                "\n  Convert Coordiantes Without Datum Transformation?: " + question);
  EXPECT_EQ(one[0].Latitude, 0.7);

  EXPECT_FALSE(HorizontalDatumTransformation(ui, app.path(), one, "Local", "NAD 83"));
  EXPECT_EQ(test::Take(ui),
            "E No Datum Transformation: No datum transformation exists for 'Local' to 'NAD 83'.");
}

// The datum shift comes before the projection: NAD 27 coordinates into a
// NAD 83 zone through the stand-in NADCON, shifts +0.5" and -1.25" (west).
TEST_F(ConversionDriverTest, DatumShiftIntoAZone) {
  test::InstallAllStandIns(app.path());
  const std::string folder = app.file("NGS/NADCON/");
  test::SaveShiftGrid(folder + "conus.las",
                      test::MakeShiftGrid(-120, 30, 1, 40, 20, [](double, double) { return 0.5; }));
  test::SaveShiftGrid(
      folder + "conus.los",
      test::MakeShiftGrid(-120, 30, 1, 40, 20, [](double, double) { return -1.25; }));
  const double lat = Dms(32, 16, 52), lon = Dms(106, 45, 14);
  std::vector<SurveyPoint> shifted{Geographic("A", lat + Dms(0, 0, 0.5), lon - Dms(0, 0, 1.25))};
  ASSERT_TRUE(GeographicToGrid(ui, app.path(), shifted, "State Plane 1983",
                               "New Mexico Central 3002", "NAD 83", kMeters));

  state.points = {Geographic("A", lat, lon)};
  Set(state.settings,
      {kGeographicCoordinates, "", "NAD 27", "", "NGVD 29", kMeters, "State Plane 1983",
       "New Mexico Central 3002", "NAD 83", kMeters, "NGVD 29", kMeters});
  ASSERT_TRUE(ConvertPoints(ui, app.path(), state)) << ui.onlyText();
  EXPECT_NEAR(state.points[0].Latitude, shifted[0].Latitude, 2e-11);
  EXPECT_NEAR(state.points[0].Northing, shifted[0].Northing, 0.001);
  EXPECT_NEAR(state.points[0].Easting, shifted[0].Easting, 0.001);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ConversionDriverTest, VerticalTransformationsUnitsAndGeoidHeights) {
  EXPECT_FALSE(VerticalDatumTransformation(ui, app.path(), one, "NGVD 29", "NAD 83"));
  app.write("datums.ini", CrLf({"[Old]", "New=Tide gauge 1960"}));
  EXPECT_FALSE(VerticalDatumTransformation(ui, app.path(), one, "Old", "New"));
  EXPECT_EQ(test::Take(ui),
            "E No Datum Transformation: No datum transformation exists for 'NGVD 29' to 'NAD "
            "83'.\nE Unknown Transformation Method: Unknown vertical transformation method 'Tide "
            "gauge 1960'.");

  // Equal datums and no geoid heights: no program runs (none is installed),
  // only the units change; absent heights stay absent.
  one[0].VerticalUnits = kUsSurveyFeet;
  one[0].Elevation = 100.0;
  one[0].ElevationError = 0.5f;
  ConversionSettings s;
  s.inputVerticalDatum = s.outputVerticalDatum = "NAVD 88";
  s.outputVerticalUnits = kMeters;
  ASSERT_TRUE(VerticalStep(ui, app.path(), one, s));
  EXPECT_DOUBLE_EQ(one[0].Elevation, 100.0 * 0.3048006096012192);
  EXPECT_FLOAT_EQ(one[0].ElevationError, static_cast<float>(0.5 * 0.3048006096012192));
  EXPECT_TRUE(one[0].GeoidHeight == kNoValue && one[0].EllipsoidHeight == kNoValue);
  EXPECT_EQ(one[0].VerticalUnits, kMeters);

  // A height in units nobody knows is refused, not turned into -99999.
  one[0].VerticalUnits = "Chains";
  EXPECT_FALSE(VerticalStep(ui, app.path(), one, s));
  EXPECT_EQ(ui.onlyText(),
            "The lengths of point 'A' can not be converted from 'Chains' to 'Meters'.");
  EXPECT_DOUBLE_EQ(one[0].Elevation, 100.0 * 0.3048006096012192);

  // Geoid heights fill the missing height.
  InstallGeoid(app);
  std::vector<SurveyPoint> points(3, Geographic("P", 45 * kDeg, 90 * kDeg));
  points[0].Elevation = 100.0;        // H: h = H + N
  points[1].EllipsoidHeight = 100.0;  // h: H = h - N
  points[2].Elevation = 1.0;          // both given: kept
  points[2].EllipsoidHeight = 2.0;
  s.OutputGeoid = true;
  s.geoidModel = "GEOID09";
  ASSERT_TRUE(VerticalStep(ui, app.path(), points, s)) << ui.onlyText();
  EXPECT_DOUBLE_EQ(points[0].EllipsoidHeight, 69.75);
  EXPECT_DOUBLE_EQ(points[1].Elevation, 130.25);
  EXPECT_TRUE(points[2].Elevation == 1.0 && points[2].EllipsoidHeight == 2.0);
  for (const SurveyPoint& p : points) EXPECT_EQ(p.GeoidHeight, -30.25);
}

TEST_F(ConversionDriverTest, ProjectsOverTheShippedZonesInTheAskedUnits) {
  // NGS SPCS83 example, New Mexico Central: N 142158.262, E 452489.852 m;
  // given south-positive, with an error in international feet, asked in
  // U.S. survey feet (convergence and scale factor: the reports below).
  const double lat = Dms(32, 16, 52.33969), lon = Dms(106, 45, 15.77636);
  std::vector<SurveyPoint> feet{Geographic("NM", -lat, lon), Geographic("NONE", kNoValue, lon)};
  feet[0].LatitudeHemisphere = "S";
  feet[0].HorizontalUnits = kInternationalFeet;
  feet[0].EastingError = 1.0f;
  ASSERT_TRUE(GeographicToGrid(ui, app.path(), feet, "State Plane 1983", "New Mexico Central 3002",
                               "NAD 83", kUsSurveyFeet));
  EXPECT_NEAR(feet[0].Northing * kUsFoot, 142158.262, 0.001);
  EXPECT_NEAR(feet[0].Easting * kUsFoot, 452489.852, 0.001);
  EXPECT_FLOAT_EQ(feet[0].EastingError, 0.999998f);
  EXPECT_EQ(feet[0].HorizontalUnits + feet[0].LatitudeHemisphere, std::string(kUsSurveyFeet) + "N");
  EXPECT_DOUBLE_EQ(feet[0].Latitude, lat);
  EXPECT_TRUE(feet[1].Northing == kNoValue && feet[1].Easting == kNoValue);

  // And back: northing and easting go to the projection's metres first.
  feet.pop_back();
  ASSERT_TRUE(GridToGeographic(ui, app.path(), feet, "State Plane 1983", "New Mexico Central 3002",
                               "NAD 83"));
  EXPECT_NEAR(feet[0].Latitude, lat, 1e-10);
  EXPECT_NEAR(feet[0].Longitude, lon, 1e-10);
  EXPECT_EQ(feet[0].HorizontalUnits, kMeters);
  EXPECT_FLOAT_EQ(feet[0].EastingError, static_cast<float>(0.999998 * kUsFoot));

  // NAD 27 Texas South Central: 28 30 N, 96 W -> E 2963503.91, N 254759.80 ft.
  std::vector<SurveyPoint> points{Geographic("TX", Dms(28, 30, 0), Dms(96, 0, 0))};
  ASSERT_TRUE(GeographicToGrid(ui, app.path(), points, "State Plane 1927",
                               "Texas South Central 4204", "NAD 27", kMeters));
  EXPECT_NEAR(points[0].Easting, 2963503.91 * kUsFoot, 0.005);
  EXPECT_NEAR(points[0].Northing, 254759.80 * kUsFoot, 0.005);

  std::vector<SurveyPoint> grid{test::Point("TX", 254759.80, 2963503.91, kNoValue, kUsSurveyFeet)};
  ASSERT_TRUE(GridToGeographic(ui, app.path(), grid, "State Plane 1927", "Texas South Central 4204",
                               "NAD 27"));
  EXPECT_EQ(grid[0].HorizontalUnits, kUsSurveyFeet);
  EXPECT_NEAR(grid[0].Latitude, Dms(28, 30, 0), 0.0002 / 3600 * kDeg);
  EXPECT_NEAR(grid[0].Longitude, Dms(96, 0, 0), 0.0002 / 3600 * kDeg);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ConversionDriverTest, UnusableZonesAreReported) {
  EXPECT_FALSE(
      GeographicToGrid(ui, app.path(), one, "State Plane 1983", "Atlantis", "NAD 83", kMeters));
  EXPECT_TRUE(test::Take(ui).ends_with("Function: modMisc.ResolveZone"));  // text: CatalogStoreTest

  // A cone whose mapping radius does not compute (both parallels at 45 N)
  // gives no coordinates.
  app.write("zones.ini", ReadFile(ZV_FIXTURES "/catalogs/bad-cone.ini"));
  EXPECT_FALSE(GeographicToGrid(ui, app.path(), one, "Bad", "Cone", "NAD 83", kMeters));
  EXPECT_EQ(test::Take(ui), "  VORN Zurevazidu: Error - Mapping Radius does not compute properly");
}

// A zone whose origin is the test point: northing and easting are the false
// origin, convergence 0, scale factor the zone's.
const std::string kOriginZone = ReadFile(ZV_FIXTURES "/catalogs/origin-zone.ini");

TEST_F(ConversionDriverTest, SinglePointReportGeographicToGrid) {
  app.write("zones.ini", kOriginZone);
  state.singlePoint = true;
  state.points = {Geographic("BM 1", 45 * kDeg, 90 * kDeg)};
  state.points[0].Elevation = 123.4567;
  ConversionSettings& s = state.settings;
  Set(s, {kGeographicCoordinates, "", "NAD 83", kFormatDMS, "NAVD 88", kMeters, "Test Grid",
          "Origin", "NAD 83", kMeters, "NAVD 88", kMeters});
  s.OutputLatLong = s.OutputConvergence = s.OutputScaleFactor = true;
  ASSERT_TRUE(ConvertPoints(ui, app.path(), state)) << ui.onlyText();
  EXPECT_EQ(state.report + "\r\n", ReadFile(ZV_FIXTURES "/reports/geographic-to-grid.txt"));
}

// A grid point with an ellipsoid height, to degrees and minutes in
// international feet: H = h - N = 2000.5 + 30.25 m.
TEST_F(ConversionDriverTest, SinglePointReportGridToGeographicWithGeoid) {
  app.write("zones.ini", kOriginZone);
  InstallGeoid(app);
  state.singlePoint = true;
  state.points = {test::Point("", 1000, 500000, kNoValue)};
  state.points[0].EllipsoidHeight = 2000.5;
  ConversionSettings& s = state.settings;
  Set(s, {"Test Grid", "Origin", "NAD 83", kMeters, "NAD 83 Ellipsoid", kMeters,
          kGeographicCoordinates, "", "NAD 83", kFormatDM, "NAD 83 Ellipsoid", kInternationalFeet});
  s.OutputGeoid = true;
  s.geoidModel = "GEOID09";
  ASSERT_TRUE(ConvertPoints(ui, app.path(), state)) << ui.onlyText();
  EXPECT_EQ(state.report + "\r\n", ReadFile(ZV_FIXTURES "/reports/grid-to-geographic-geoid.txt"));
}

// Both sections name the point's own hemispheres (S, E).
TEST_F(ConversionDriverTest, ReportNamesTheHemispheresOfTheResult) {
  state.singlePoint = true;
  state.points = {Geographic("S", 33.865 * kDeg, 151.209 * kDeg)};
  state.points[0].LatitudeHemisphere = "S";
  state.points[0].LongitudeHemisphere = "E";
  Set(state.settings, {kGeographicCoordinates, "", "WGS 84", kFormatDecimal, "None", "",
                       kGeographicCoordinates, "", "WGS 84", kFormatDecimal, "None", ""});
  ASSERT_TRUE(ConvertPoints(ui, app.path(), state));
  EXPECT_EQ(state.report + "\r\n", ReadFile(ZV_FIXTURES "/reports/southern-eastern.txt"));
}

// ---------------------------------------------------------------------------
// The NGS programs.

// A point in degrees.
SurveyPoint Point(const std::string& name, double latDeg, double lonDeg) {
  return Geographic(name, latDeg * kDeg, lonDeg * kDeg);
}

// Output lines: latitude and west longitude in columns 1-14 and 17-30, a
// value in columns 33-39 (VERTCON) or 33-40 (GEOID), the name from column 41.
std::string OutLine(double lat, double lon, const std::string& name,
                    const std::string& value = std::string(10, ' ')) {
  char text[64];
  std::snprintf(text, sizeof text, "%14.9f  %14.9f", lat, lon);
  return text + value + name;
}

class NgsRunTest : public ::testing::Test {
 protected:
  // A program that keeps what it is given (keyboard answers, input file,
  // batch file, folder listing) and answers with the file `reply` of the
  // capture folder, plus `screen` on its standard output.
  void fake(const std::string& folder, const std::string& exe, const std::string& stem,
            const std::string& screen = "") {
    const std::string c = capture.path();
    const std::string path = app.write(
        "NGS/" + folder + "/" + exe,
        "#!/bin/sh\ncat > '" + c + "/" + stem + ".con'\ncp " + stem + ".inp '" + c + "/'\ncp " +
            stem + ".bat '" + c + "/'\nls > '" + c + "/listing'\n[ -f '" + c + "/reply' ] && cp '" +
            c + "/reply' " + stem + ".out\nprintf '" + screen + "'\n");
    ::chmod(path.c_str(), 0755);
  }
  void reply(const V& lines) { capture.write("reply", CrLf(lines)); }
  std::string seen(const std::string& name) { return ReadFile(capture.file(name)); }

  test::TempDir app;
  test::TempDir capture;
  ScriptedUi ui;
};

TEST_F(NgsRunTest, NadconGetsItsAnswersAndPointsInListOrderAndLeavesNothingBehind) {
  fake("NADCON", "ndcon210", "nadcon");
  // Two points of one name take the lines in list order; a point without
  // coordinates takes none.
  std::vector<SurveyPoint> points{Point("P1", 45.5, 111.25), Point("S1", 28.5, 3.5),
                                  Point("NOLON", 40, 0), Point("P1", 41, 101)};
  points[1].LatitudeHemisphere = "S";   // 28.5 S
  points[1].LongitudeHemisphere = "E";  // 3.5 E = 356.5 W
  points[2].Longitude = kNoValue;
  reply({"header", OutLine(45.5001, 111.2502, "P1"), OutLine(-28.4999, 356.4998, "S1"),
         OutLine(41.0002, 101.0002, "P1")});

  ASSERT_TRUE(Nadcon_Run(ui, app.path(), points, "NADCON NAD 27 to NAD 83")) << ui.onlyText();
  EXPECT_EQ(seen("nadcon.con"),
            CrLf({"", "", "", "", "", "", "Y", "nadcon.out", "Y", "nadcon.inp", "2", "N", "Q"}));
  EXPECT_EQ(seen("nadcon.bat"), CrLf({"del nadcon.out", "del junk", "ndcon210 <nadcon.con >junk"}));
  EXPECT_EQ(seen("nadcon.inp"), CrLf({"45.500000000 111.250000000               P1",
                                      "-28.500000000 356.500000000              S1",
                                      "41.000000000 101.000000000               P1"}));
  EXPECT_EQ(seen("listing"), "junk\nnadcon.bat\nnadcon.con\nnadcon.inp\nndcon210\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(app.file("NGS/NADCON")), {}), 1);  // ndcon210

  // Back in the point's own hemispheres.
  const double want[][2] = {
      {45.5001, 111.2502}, {28.4999, 360 - 356.4998}, {40, kNoValue / kDeg}, {41.0002, 101.0002}};
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(points[i].Latitude / kDeg, want[i][0], 1e-12) << i;
    EXPECT_NEAR(points[i].Longitude / kDeg, want[i][1], 1e-12) << i;
  }
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(NgsRunTest, NadconMethodsPickTheAreaAndDirection) {
  fake("NADCON", "ndcon210", "nadcon");
  std::vector<SurveyPoint> points{Point("A", 44, 90)};
  reply({"h", OutLine(44.0, 90.0, "A")});
  // The method and the answers before those every run gives.
  const std::pair<std::string, V> cases[] = {
      {"NADCON NAD 83 to NAD 27", {"", "", "", "", "", "", "N"}},
      {"NADCON NAD 83 (1986) to Wisconsin HPGN", {"", "", "", "", "A", "WI", "", "Y"}},
      {"NADCON Texas HPGN to NAD 83 (1986) (West of 100\xC2\xB0 Longitude)",
       {"", "", "", "", "A", "WT", "", "N"}},
      // Older catalogs hold the degree sign as the Latin-1 byte 176.
      {"NADCON Texas HPGN to NAD 83 (1986) (East of 100\xB0 Longitude)",
       {"", "", "", "", "A", "ET", "", "N"}},
  };
  for (auto [method, head] : cases) {
    EXPECT_TRUE(Nadcon_Run(ui, app.path(), points, method)) << method;
    head.insert(head.end(), {"nadcon.out", "Y", "nadcon.inp", "2", "N", "Q"});
    EXPECT_EQ(seen("nadcon.con"), CrLf(head)) << method;
  }
  EXPECT_FALSE(Nadcon_Run(ui, app.path(), points, "NADCON Alabama HPGN to NAD 83 (1986)"));
  EXPECT_EQ(test::Take(ui), "E Unkown NADCON Conversion: Unkown NADCON Conversion.");
}

TEST_F(NgsRunTest, FailuresNameTheProgramTheGridAndThePoint) {
  std::vector<SurveyPoint> points{Point("P1", 45, 100), Point("FAR", 10, 100)};
  EXPECT_FALSE(Nadcon_Run(ui, app.path(), points, "NADCON NAD 27 to NAD 83"));
  EXPECT_EQ(test::Take(ui), "E NADCON Error: The NADCON program 'ndcon210' was not found in '" +
                                app.file("NGS/NADCON") + "'.");

  // No output: the program's own reason is quoted.
  fake("NADCON", "ndcon210", "nadcon", "Reading grids\\nERROR: The grid file x was not found.\\n");
  EXPECT_FALSE(Nadcon_Run(ui, app.path(), points, "NADCON NAD 27 to NAD 83"));
  EXPECT_EQ(ui.onlyText(), "NADCON wrote no output file '" + app.file("NGS/NADCON/nadcon.out") +
                               "'.\r\n\r\nThe grid file x was not found.");

  // A point that got no line fails the run instead of staying unshifted.
  ui.boxes.clear();
  reply({"h", OutLine(45.0001, 100.0001, "P1")});
  fake("NADCON", "ndcon210", "nadcon", "ERROR: Point FAR lies outside.\\n");
  EXPECT_FALSE(Nadcon_Run(ui, app.path(), points, "NADCON NAD 27 to NAD 83"));
  EXPECT_EQ(ui.onlyText(),
            "NADCON returned no result for point 'FAR'.\r\n\r\nPoint FAR lies outside.");
  EXPECT_EQ(std::distance(fs::directory_iterator(app.file("NGS/NADCON")), {}), 1);  // ndcon210
}

TEST_F(NgsRunTest, VertconShiftsPresentElevationsInTheirUnits) {
  fake("VERTCON", "vertcon", "vertcon");
  std::vector<SurveyPoint> points{Point("M", 36, 98), Point("F", 36, 98), Point("NONE", 36, 98)};
  points[0].Elevation = 100.0;
  points[1].Elevation = 328.0;
  points[1].VerticalUnits = kUsSurveyFeet;
  reply({"header", OutLine(36, 98, "M", "    0.202 "), OutLine(36, 98, "F", "    0.202 "),
         OutLine(36, 98, "NONE", "    0.202 ")});
  ASSERT_TRUE(Vertcon_Run(ui, app.path(), points, true)) << ui.onlyText();
  EXPECT_EQ(seen("vertcon.con"), CrLf({"Y", "2", "vertcon.inp", "N", "vertcon.out"}));
  EXPECT_DOUBLE_EQ(points[0].Elevation, 100.202);
  EXPECT_DOUBLE_EQ(points[1].Elevation, 328.0 + 0.202 * 3.2808333333333333);
  EXPECT_EQ(points[2].Elevation, kNoValue);

  ASSERT_TRUE(Vertcon_Run(ui, app.path(), points, false));
  EXPECT_NEAR(points[0].Elevation, 100.0, 1e-12);
  EXPECT_EQ(std::distance(fs::directory_iterator(app.file("NGS/VERTCON")), {}), 1);  // vertcon
}

TEST_F(NgsRunTest, GeoidModelsAndMethods) {
  fake("GEOID", "intg", "geoid");
  std::vector<SurveyPoint> points{Point("A", 48, 99), Point("B", 48, 99)};
  points[0].Elevation = 500.0;
  points[1].EllipsoidHeight = 470.0;
  reply({OutLine(48, 99, "A", "   -23.330"), OutLine(48, 99, "B", "   -23.330")});
  const auto control = [](const char* model) {
    return CrLf({"", "", "", model, "", "2", "2", "2", "geoid.inp", "geoid.out"});
  };

  ASSERT_TRUE(Geoid_Run(ui, app.path(), points, "GEOID06")) << ui.onlyText();
  EXPECT_EQ(seen("geoid.con"), control("5"));
  EXPECT_DOUBLE_EQ(points[0].GeoidHeight, -23.33);
  EXPECT_EQ(points[0].Text19, "GEOID06");
  EXPECT_TRUE(points[0].EllipsoidHeight == kNoValue && points[1].Elevation == kNoValue);

  ASSERT_TRUE(Geoid_Run(ui, app.path(), points, "GEOID99 NAVD 88 to NAD 83"));
  EXPECT_EQ(seen("geoid.con"), control("1"));
  EXPECT_DOUBLE_EQ(points[0].EllipsoidHeight, 500.0 - 23.33);
  EXPECT_EQ(points[1].EllipsoidHeight, kNoValue);  // no orthometric height
  EXPECT_EQ(points[0].Text19, "GEOID99 NAVD 88 to NAD 83");

  points[1].EllipsoidHeight = 470.0;
  ASSERT_TRUE(Geoid_Run(ui, app.path(), points, "GEOID09 NAD 83 to NAVD 88"));
  EXPECT_DOUBLE_EQ(points[1].Elevation, 470.0 + 23.33);

  EXPECT_FALSE(Geoid_Run(ui, app.path(), points, "GEOID12 NAD 83 to NAVD 88"));
  EXPECT_FALSE(Geoid_Run(ui, app.path(), points, "GEOID09 WGS 84 to NAD 83"));
  EXPECT_EQ(test::Take(ui),
            "E Unknown Geoid Model: Unknown geoid model 'GEOID12'.\nE Aborting Datum "
            "Transformation: Can not perform vertical datum transformation 'GEOID09 WGS 84 to NAD "
            "83'.");
}

}  // namespace
}  // namespace zv
