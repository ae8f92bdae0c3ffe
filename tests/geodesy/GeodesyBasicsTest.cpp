// Angles and units, ellipsoids, and the projection forms on the cases the
// PROJ oracle (tests/oracle) does not reach: it checks every shipped zone
// over its area of use, forward and inverse.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>

#include "geodesy/Angles.h"
#include "geodesy/Ellipsoids.h"
#include "geodesy/Projection.h"
#include "geodesy/ZoneTestSupport.h"
#include "platform/Error.h"
#include "platform/ScriptedUi.h"
#include "support/Boxes.h"
#include "support/Geodesy.h"

namespace zv {
namespace {

// Alias used to turn degree figures into radians in every expectation below; for example, 0.5 *
// kDeg is half a degree in radians.
constexpr double kDeg = kDegreesToRadians;
using test::Dms;
using test::Thrown;
using test::Zone;

// Each row gives text, a format name and the expected radians. The first four rows write
// 45°30'15.25" in four formats and must all parse to the same value within 1e-15. The packed rows
// show how short fractions are read, and the last row shows that degrees past 360 are accepted.
TEST(AnglesParse, EveryFormat) {
  const std::tuple<const char*, std::string, double> cases[] = {
      {"45 30 15.25", kFormatDMS, Dms(45, 30, 15.25)},
      {"45.301525", kFormatPacked, Dms(45, 30, 15.25)},
      {"45.5042361111111", kFormatDecimal, Dms(45, 30, 15.25)},
      {"45 30.2541666666667", kFormatDM, Dms(45, 30, 15.25)},
      {"-0 30 00", kFormatDMS, -Dms(0, 30, 0)},
      {"-0.3000", kFormatPacked, -Dms(0, 30, 0)},
      {"45.3", kFormatPacked, Dms(45, 3, 0)},
      {"45.305", kFormatPacked, Dms(45, 30, 0)},
      {"45", kFormatPacked, Dms(45, 0, 0)},
      {"45 59 59.9999999999999", kFormatDMS, Dms(45, 59, 59.9999999999999)},
      {"400 0 0", kFormatDMS, Dms(400, 0, 0)},  // degrees are not limited
  };
  // Records message boxes instead of showing them, so the final check can prove that no valid
  // parse raised a box.
  ScriptedUi ui;
  for (const auto& [text, format, expected] : cases)
    EXPECT_NEAR(Angles_TextToRadians(ui, text, format), expected, 1e-15) << text;
  // Rounded to 15 significant digits in decimal degrees, then the factor.
  EXPECT_EQ(Angles_DMSToRadians(ui, "0 20 00"), 0.333333333333333 * kDeg);
  // 10.333... has two integer digits, so 15 significant digits leave only 13 decimals:
  // 10.3333333333333, not the full double.
  EXPECT_EQ(Angles_DMSToRadians(ui, "10 20 00"), 10.3333333333333 * kDeg);
  EXPECT_TRUE(ui.boxes.empty());
}

// A minutes or seconds field out of range makes the parse return kNoValue and show one error box
// with an OK button. The message quotes the original text, then names the field and its limit.
// Each row checks the box at index 0, so Take has to empty the record between rows.
TEST(AnglesParse, LimitsAndUnknownFormatsShowTheirMessages) {
  const std::string minutes = "'. Minutes portion must be positive and not exceed 59.";
  const std::string seconds =
      "'. Seconds portion must be positive and not exceed 59.9999999999999.";
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"45 60 00", kFormatDMS, minutes},   {"45 -1 00", kFormatDMS, minutes},
      {"45 59 60", kFormatDMS, seconds},   {"45.6000", kFormatPacked, minutes},
      {"45.3060", kFormatPacked, seconds}, {"45 -0.5", kFormatDM, seconds},
  };
  ScriptedUi ui;
  for (const auto& [text, format, message] : cases) {
    EXPECT_EQ(Angles_TextToRadians(ui, text, format), kNoValue) << text;
    EXPECT_EQ(ui.boxes.at(0).buttons, Buttons::Ok);
    EXPECT_EQ(test::Take(ui), "E Invalid Angle: Invalid Angle '" + text + message);
  }
  // A format name that matches no known format (here, lower case) also returns kNoValue, with its
  // own box rather than a throw.
  EXPECT_EQ(Angles_TextToRadians(ui, "45 30 00", "ddd mm ss.ssss"), kNoValue);
  EXPECT_EQ(test::Take(ui),
            "E Invalid Angular Format: Unknown Angular Format. Can not convert angle to radians.");
}

// The per-format parsers throw ZvError to their caller instead of showing a box. The last column
// is the error number: 13 for malformed text, 6 for degrees out of range, and 0 when nothing is
// thrown. For example, -32768 is the smallest 16-bit integer, so "-32768 0 0" parses while "-32769
// 0 0" fails with 6.
TEST(AnglesParse, BadFieldsThrowForTheCaller) {
  ScriptedUi ui;
  using Parse = std::function<void(const char*)>;
  const Parse dms = [&](const char* t) { Angles_DMSToRadians(ui, t); };
  const Parse dm = [&](const char* t) { Angles_DMToRadians(ui, t); };
  const Parse packed = [&](const char* t) { Angles_PackedToRadians(ui, t); };
  // The decimal parser takes no ui, so this lambda captures nothing.
  const Parse decimal = [](const char* t) { Angles_DecimalToRadians(t); };
  const std::tuple<const char*, Parse, int> cases[] = {
      {"45 30", dms, 13},     {"45.5 30 00", dms, 13}, {"", dms, 13},
      {"45", dm, 13},         {"abc", packed, 13},     {"45.3015e3", packed, 13},
      {".3015", packed, 13},  {"nan", decimal, 13},    {"40000.3000", packed, 6},
      {"-32769 0 0", dms, 6}, {"-32768 0 0", dms, 0},
  };
  for (const auto& [text, parse, number] : cases)
    EXPECT_EQ(Thrown([&] { parse(text); }).number(), number) << text;
  // The error's source joins module and function names, and its description is the text for number
  // 13.
  const ZvError e = Thrown([&] { packed("4x.30"); });
  EXPECT_EQ(e.source() + ": " + e.description(), "modAngles.Angles_PackedToRadians: Type mismatch");
  // Thrown errors never leave a box behind.
  EXPECT_TRUE(ui.boxes.empty());
}

// Formatters take radians, a number of decimals and, where present, a flag that adds the UTF-8
// degree sign and minute and second marks. Minutes and seconds are padded to two digits ("5 03
// 02"). Decimal output groups thousands with commas ("1,234.5"). Packed output appends the
// seconds' decimals after DD.MMSS, so five decimals of 15.12345" give "45.301512345".
TEST(AnglesFormat, PatternsSymbolsRoundingAndSigns) {
  ScriptedUi ui;
  // 0.504236111° is 1815.2499996", that is 30' 15.2499996", which rounds to 15.2500 at four
  // decimals.
  const double a = 45.504236111 * kDeg, half = 0.5 * kDeg;
  const std::pair<std::string, std::string> cases[] = {
      {Angles_RadiansToDMS(ui, a, 4, false), "45 30 15.2500"},
      {Angles_RadiansToDMS(ui, a, 4, true), "45\xC2\xB0 30' 15.2500\""},
      {Angles_RadiansToDM(a, 4, true), "45\xC2\xB0 30.2542'"},
      {Angles_RadiansToDecimal(a, 3, true), "45.504\xC2\xB0"},
      {Angles_RadiansToDMS(ui, Dms(5, 3, 2), 0, false), "5 03 02"},
      {Angles_RadiansToDecimal(1234.5 * kDeg, 1, false), "1,234.5"},
      {Angles_RadiansToPacked(ui, Dms(45, 30, 15.12345), 5), "45.301512345"},
      {Angles_RadiansToPacked(ui, -Dms(0, 30, 15.12345), 5), "-0.301512345"},
      {Angles_RadiansToPacked(ui, Dms(45, 30, 15), 0), "45.3015"},
      {Angles_RadiansToDMS(ui, -half, 4, false), "-0 30 00.0000"},
      // Seconds and minutes that round to 60 carry over.
      {Angles_RadiansToDMS(ui, Dms(45, 29, 59.99999), 4, false), "45 30 00.0000"},
      {Angles_RadiansToPacked(ui, Dms(45, 29, 59.99999), 4), "45.30000000"},
      {Angles_RadiansToDMS(ui, Dms(45, 59, 59.99999), 4, false), "46 00 00.0000"},
      {Angles_RadiansToDM(Dms(45, 59, 59.999), 4, false), "46 00.0000"},
      {Angles_RadiansToDMS(ui, -Dms(0, 59, 59.99999), 2, false), "-1 00 00.00"},
      // Tiny negative angles print without a minus.
      {Angles_RadiansToDMS(ui, -1e-12, 4, false), "0 00 00.0000"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
  // Packed with five decimals comes back within 0.000006 arc seconds.
  for (double deg = -179.9; deg < 360; deg += 0.731) {
    // Five decimals of seconds give steps of 0.00001", so rounding errs by at most 0.000005". The
    // tolerance of 0.6e-5 / 3600 degrees converts 0.000006" to radians.
    const std::string text = Angles_RadiansToPacked(ui, deg * kDeg, 5);
    EXPECT_NEAR(Angles_PackedToRadians(ui, text), deg * kDeg, 0.6e-5 / 3600 * kDeg) << text;
  }
  // None of the formatters or parsers in this test shows a box.
  EXPECT_TRUE(ui.boxes.empty());
}

// Converting east to west maps 0.1 rad to 2π − 0.1 = 6.18318530717958, and converting back
// recovers 0.1. North to south negates. Mixing a latitude and a longitude hemisphere, a lower-case
// name or a kNoValue input gives kNoValue. Distances_Convert accepts full names and one-letter
// codes. Feet to international feet scales by 1.000002. Unknown or lower-case names and kNoValue
// give kNoValue.
TEST(AnglesHemisphereAndUnits, UnknownNamesAndAbsentValuesGiveNoValue) {
  EXPECT_DOUBLE_EQ(Angles_ConvertHemisphere(0.1, "E", "W"), 6.18318530717958);
  EXPECT_NEAR(Angles_ConvertHemisphere(6.18318530717958, "W", "E"), 0.1, 1e-15);
  const std::pair<double, double> cases[] = {
      {Angles_ConvertHemisphere(0.1, "N", "S"), -0.1},
      {Angles_ConvertHemisphere(0.1, "N", "E"), kNoValue},
      {Angles_ConvertHemisphere(0.1, "n", "S"), kNoValue},
      {Angles_ConvertHemisphere(kNoValue, "W", "W"), kNoValue},
      {Distances_Convert(100, "M", "Meters"), 100},
      {Distances_Convert(1, "F", "I"), 1.000002},
      {Distances_Convert(1, "International Feet", "U.S. Survey Feet"), 0.999998},
      {Distances_Convert(100, "Meters", "Yards"), kNoValue},
      {Distances_Convert(100, "meters", "F"), kNoValue},
      {Distances_Convert(kNoValue, "M", "F"), kNoValue},
  };
  for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
}

// GRS 80 semimajor axis in metres; b follows as a(1 − f) with the inverse flattening below.
constexpr double kA = 6378137.0;  // GRS 80
constexpr double kB = 6356752.314140356;
constexpr double kF = 1 / 298.257222101;

// Ellipsoids_GET_Parameters fills, through its references, whichever of a, b, f, e is -1. Here e
// is the first eccentricity, sqrt(2f − f²). The last row gives all four, with a nonsense 0.5 for f
// and e, and still ends with GRS 80 values: f and e are recomputed from a and b.
TEST(Ellipsoids, EveryPairCompletesTheEllipsoid) {
  const double e = std::sqrt(2 * kF - kF * kF);
  // Any two of a, b, f, e; all four given: a and b win.
  const std::array<double, 4> cases[] = {{kA, kB, -1, -1}, {kA, -1, kF, -1}, {kA, -1, -1, e},
                                         {-1, kB, kF, -1}, {-1, kB, -1, e},  {kA, kB, 0.5, 0.5}};
  // Each row is copied by value, so every call starts from the table's -1 markers.
  for (std::array<double, 4> c : cases) {
    Ellipsoids_GET_Parameters(c[0], c[1], c[2], c[3]);
    EXPECT_NEAR(c[0], kA, 1e-6);
    EXPECT_NEAR(c[1], kB, 1e-6);
    EXPECT_NEAR(c[2], kF, 1e-15);
    EXPECT_NEAR(c[3], e, 1e-15);
  }
  // Equal axes give zero flattening and zero eccentricity, not an error.
  EXPECT_EQ(Ellipsoids_GET_fab(6371000, 6371000), 0);  // a sphere
  EXPECT_EQ(Ellipsoids_GET_eab(6371000, 6371000), 0);
}

// Bad inputs throw ZvError numbered 1 with a text naming the failing helper. Values that would be
// NaN or infinite throw 5 or 11 instead. In every case the caller's f and e stay untouched.
TEST(Ellipsoids, FailuresLeaveValuesAndCarryTheirTexts) {
  const std::string check = "  Check the other ellipsoid parameters.";
  const std::string greater = " The Semimajor Axis must be greater than the Semiminor Axis.";
  // The axes are swapped: a is about 6356752 m, below b.
  double a = 6356752.0, b = kA, f = -1, e = -1;
  const std::tuple<std::function<void()>, int, std::string> cases[] = {
      {[&] { Ellipsoids_GET_Parameters(a, b, f, e); }, 1,
       "Ellipsoids_GET_fab: Can not compute the Ellipsoid Flattening." + greater},
      {[] { Ellipsoids_GET_eab(1, 2); }, 1,
       "Ellipsoids_GET_eab: Can not compute the Ellipsoid Eccentricity." + greater},
      {[] { Ellipsoids_GET_abf(kB, -0.01); }, 1,
       "Ellipsoids_GET_abf: The computed Ellipsoid Semimajor Axis is less than the Semiminor "
       "Axis." +
           check},
      {[] {
         // Flattening and eccentricity alone fix no size, so no pair is available to complete.
         double a = -1, b = -1, f = 0.003, e = 0.08;
         Ellipsoids_GET_Parameters(a, b, f, e);
       },
       1,
       "Ellipsoids_GET_Parameters: Can not compute ellipsoid parameters. Two ellipsoidal "
       "parameters are required in any combination other than Flattening and Eccentricity."},
      // Values that would store NaN or infinity are arithmetic errors.
      {[] { Ellipsoids_GET_bae(kA, 1.5); }, 5, ""},
      {[] { Ellipsoids_GET_fe(1.5); }, 5, ""},
      {[] { Ellipsoids_GET_abe(kB, 1); }, 11, ""},
      {[] { Ellipsoids_GET_abf(kB, 1); }, 11, ""},
  };
  for (const auto& [call, number, text] : cases) {
    const ZvError err = Thrown(call);
    EXPECT_EQ(err.number(), number) << text;
    // Rows with an empty text check only the error number.
    if (!text.empty()) {
      EXPECT_EQ(err.source() + ": " + err.description(), "modEllipsoids." + text);
    }
  }
  // The first row threw before writing f or e.
  EXPECT_TRUE(f == -1 && e == -1);
  // A negative flattening (an inverse flattening typed negative), and one
  // above 1: b and e stay unset.
  for (const auto& [flattening, text] :
       {std::pair{-kF,
                  "Ellipsoids_GET_baf: The computed Ellipsoid Semiminor Axis is greater than "
                  "the Semimajor Axis." +
                      check},
        {2.5, std::string("Ellipsoids_GET_ef: ")}}) {
    // Reset before each row, since only a and f are meant to be given.
    a = kA, b = -1, f = flattening, e = -1;
    const ZvError err = Thrown([&] { Ellipsoids_GET_Parameters(a, b, f, e); });
    EXPECT_TRUE((err.source() + ": " + err.description()).starts_with("modEllipsoids." + text));
    // The throw leaves b and e at their -1 markers.
    EXPECT_TRUE(b == -1 && e == -1);
  }
}

// Each case projects a reference point forward and checks northing, easting, convergence and
// scale. It then inverts the reference grid values and checks the angles, and that convergence and
// scale agree with the forward result.
TEST(Projection, ReferenceValuesForwardAndInverse) {
  const double te1991Lat = Dms(48, 4, 18.44714);
  // NaN makes the convergence and scale checks below pass, because every comparison with NaN is
  // false.
  const double kNone = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* where;
    ZoneParameters zone;
    double phi, lambda;        // radians, west-positive
    double northing, easting;  // zone units
    double tolerance;          // zone units
    double convergence;        // arc seconds (kNone: not checked)
    double scale;
  };
  // In the first case, kFullCircle − 0°10' writes 0°10' E as a west-positive angle. Expected
  // convergences are in arc seconds: −(10·60 + 58.5) = −658.5" and 55·60 + 59.7 = 3359.7".
  const Case cases[] = {
      // Data sheet TE1991 in UTM 14, with the central meridian moved to 0 10 E.
      {"across the zero meridian",
       Zone(kTransverseMercator, 0, kFullCircle - Dms(0, 10), 0.9996, 0, 5e5), te1991Lat,
       Dms(0, 4, 45.11046), 5324308.767, 481685.116, 0.001, -(10 * 60 + 58.5), 0.99960412},
      // North Dakota North with its parallels given the other way round.
      {"parallels swapped",
       Zone(kLambertTwoParallels, Dms(47), Dms(100, 30), kNoValue, 0, 6e5, Dms(48, 44),
            Dms(47, 26)),
       te1991Lat, Dms(99, 14, 45.11046), 119923.671, 693450.294, 0.001, 55 * 60 + 59.7, 0.99993587},
      // Alaska zone 1 with the azimuth given negative: Juneau from PROJ omerc variant A.
      {"Juneau, negative azimuth",
       Zone(kObliqueMercator, Dms(57), Dms(133, 40), 0.9999, -5e6, 5e6, kNoValue, kNoValue,
            std::atan(-0.75)),
       Dms(58, 18), Dms(134, 24), 720098.3293, 775672.4612, 0.001, -(36 * 60 + 51.552), 0.99993389},
      // NAD 27 Transverse Mercator with a false northing (no shipped zone has
      // one): rigorous Clarke 1866 (PROJ tmerc) in feet.
      {"NAD 27 false northing",
       Zone(kTransverseMercatorNad27, Dms(31), Dms(106, 15), 0.9999, 1e4, 5e5), Dms(33), Dms(106),
       737597.2435, 576645.2201, 0.003, kNone, kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // A zone whose setup fails gives kNoValue from every conversion, so the status is asserted
    // first.
    const ProjectionZone zone = Projection_SetZone(c.zone);
    ASSERT_EQ(zone.status, ProjectionStatus::Ok);
    const GridPoint g = Projection_GeographicToGrid(zone, c.phi, c.lambda);
    EXPECT_NEAR(g.northing, c.northing, c.tolerance);
    EXPECT_NEAR(g.easting, c.easting, c.tolerance);
    // Radians are converted to arc seconds (÷ kDeg × 3600) and compared within 0.05". Here
    // fabs(...) > x stays false for NaN, so the kNone rows are not checked.
    EXPECT_FALSE(std::fabs(g.convergence / kDeg * 3600 - c.convergence) > 0.05) << g.convergence;
    EXPECT_FALSE(std::fabs(g.scaleFactor - c.scale) > 1e-8) << g.scaleFactor;  // NaN: unchecked
    // Back from the reference grid values, in 0..2 pi.
    const GeographicPoint p = Projection_GridToGeographic(zone, c.northing, c.easting);
    // The linear tolerance (at least 1e-4) is taken as metres, times 0.3048 for a U.S. survey feet
    // zone, then divided by 2e6 to give radians. For example, 0.001 m gives 5e-10 rad.
    const double angle = (zone.usSurveyFeet ? 0.3048 : 1.0) * std::max(c.tolerance, 1e-4) / 2e6;
    EXPECT_NEAR(p.phi, c.phi, angle);
    EXPECT_NEAR(p.lambda, c.lambda, angle);
    // The inverse must return the same convergence and scale as the forward run, within 1e-9.
    EXPECT_NEAR(p.convergence, g.convergence, 1e-9);
    EXPECT_NEAR(p.scaleFactor, g.scaleFactor, 1e-9);
  }
}

// Projection names are matched exactly, so a different case or a trailing space is unknown. The
// zone then reports UnknownProjection, and conversions return kNoValue instead of throwing.
TEST(Projection, UnknownNamesFailedConesAndNoValueInputsGiveNoValue) {
  for (const char* name : {"transverse mercator", "Transverse Mercator ", "Polyconic", ""}) {
    const ProjectionZone zone = Projection_SetZone(Zone(name, Dms(40), Dms(100), 1, 0, 0));
    EXPECT_EQ(zone.status, ProjectionStatus::UnknownProjection) << name;
    EXPECT_EQ(Projection_GeographicToGrid(zone, Dms(40), Dms(100)).easting, kNoValue);
    EXPECT_EQ(Projection_GridToGeographic(zone, 0.0, 0.0).lambda, kNoValue);
  }
  // Both standard parallels are set to 40°. The setup reports MappingRadius, and conversions
  // through the zone give kNoValue.
  for (const char* name : {kLambertTwoParallels, kLambertNad27}) {
    const ZoneParameters cone = Zone(name, Dms(39), Dms(100), kNoValue, 0, 0, Dms(40), Dms(40));
    const ProjectionZone zone = Projection_SetZone(cone);
    EXPECT_EQ(zone.status, ProjectionStatus::MappingRadius) << name;
    EXPECT_EQ(Projection_GeographicToGrid(zone, Dms(40), Dms(100)).northing, kNoValue) << name;
  }
  // A kNoValue coordinate in either direction makes every output field kNoValue.
  const ProjectionZone zone =
      Projection_SetZone(Zone(kTransverseMercator, 0, Dms(99), 0.9996, 0, 0));
  const GridPoint g = Projection_GeographicToGrid(zone, kNoValue, Dms(99));
  const GeographicPoint p = Projection_GridToGeographic(zone, 100.0, kNoValue);
  for (double v : {g.northing, g.easting, g.convergence, g.scaleFactor, p.phi, p.lambda})
    EXPECT_EQ(v, kNoValue);

  // Grid values that are not finite end the one-parallel inverse's search.
  const ProjectionZone one =
      Projection_SetZone(Zone(kLambertOneParallel, Dms(40), Dms(100), 0.9999, 0, 5e5));
  // NaN comes back as NaN, while infinity only has to end non-finite, not NaN in particular.
  EXPECT_TRUE(std::isnan(Projection_GridToGeographic(one, std::nan(""), 5e5).phi));
  EXPECT_FALSE(std::isfinite(Projection_GridToGeographic(one, INFINITY, 5e5).phi));
}

}  // namespace
}  // namespace zv
