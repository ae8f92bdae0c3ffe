// The catalogs: the document under the stores, the stores, the lists and
// the zone parameters the forms and projections read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "geodesy/Angles.h"
#include "geodesy/CatalogStore.h"
#include "geodesy/Catalogs.h"
#include "platform/Error.h"
#include "platform/Profile.h"
#include "platform/ProfileDocument.h"
#include "platform/ScriptedUi.h"
#include "support/Geodesy.h"
#include "support/TempDir.h"

namespace zv {
namespace {

using test::CrLf;
using test::Dms;
using test::Ini;
using test::ReadFile;
using test::TempDir;
using test::Thrown;
using V = std::vector<std::string>;

const std::string kShipped = std::string(ZV_SOURCE_DIR) + "/appdata/";

// The bytes of a section: from its "[name]" line to the next section or the end.
std::pair<size_t, size_t> Span(const std::string& text, const std::string& section) {
  const size_t start = text.find("[" + section + "]");
  size_t end = text.find("\n[", start);
  end = end == std::string::npos ? text.size() : end + 1;
  return {start, end};
}

std::string Without(const std::string& text, const std::string& section) {
  auto [start, end] = Span(text, section);
  return text.substr(0, start) + text.substr(end);
}

// ---------------------------------------------------------------------------
// The document under the store: edits keep every byte they do not touch.

TEST(ProfileDocumentTest, EditsChangeOnlyTheirLines) {
  using Edit = std::function<bool(ProfileDocument&)>;
  const auto write = [](const char* section, ProfileKeys keys, V managed) -> Edit {
    return [=](ProfileDocument& d) {
      d.writeSection(section, keys, managed);
      return true;
    };
  };
  const auto set = [](const char* section, const char* key, const char* value) -> Edit {
    return [=](ProfileDocument& d) {
      d.setValue(section, key, value);
      return true;
    };
  };
  // What is shown, the text before, the edit, its result and the text after.
  const std::tuple<const char*, std::string, Edit, bool, std::string> cases[] = {
      {"record keys in order at the first one; comment and other key stay",
       "; head\n[A]\nk1=1\n; note\nX=keep\nk2=2\n\n[B]\nk1=9\n",
       write("a", {{"k2", "5"}, {"k1", "1"}}, {"K1", "k2", "k3"}), true,
       "; head\n[A]\nk2=5\nk1=1\n; note\nX=keep\n\n[B]\nk1=9\n"},
      {"unchanged values keep their spelling and blanks", "[S]\r\n  KEY =  v \r\nother=1\r\n",
       write("s", {{"Key", "v"}}, {"Key"}), true, "[S]\r\n  KEY =  v \r\nother=1\r\n"},
      {"repeated and stale managed keys go", "[S]\nk=1\nold=x\nk=2\n",
       write("S", {{"k", "3"}}, {"k", "old"}), true, "[S]\nk=3\n"},
      {"mixed line ends kept; new lines take the first one", "[A]\r\nk=1\n[B]\rk=2",
       write("A", {{"k", "3"}}, {"k"}), true, "[A]\r\nk=3\r\n[B]\rk=2"},
      {"no managed key yet: after the last key", "[A]\n; c\nu=1\n\n[B]\n",
       write("A", {{"k", "2"}}, {"k"}), true, "[A]\n; c\nu=1\nk=2\n\n[B]\n"},
      {"appended after an unterminated last line", "[A]\nk=1",
       write("B", {{"k", "2"}, {"j", ""}}, {"k"}), true, "[A]\nk=1\n\n[B]\nk=2\nj=\n"},
      {"empty file", "", set("S", "k", "v"), true, "[S]\r\nk=v\r\n"},
      {"byte-order mark kept", "\xEF\xBB\xBF[A]\nk=1\n", set("a", "K", "2"), true,
       "\xEF\xBB\xBF[A]\nK=2\n"},
      {"line breaks in a value stay on its line", "[A]\n", set("A", "k", "x\ny\rz"), true,
       "[A]\nk=x y z\n"},
      {"remove: comments right above the next section stay", "[A]\nk=1\n\n; about B\n[B]\nk=2\n",
       [](ProfileDocument& d) { return d.removeSection("a"); }, true, "; about B\n[B]\nk=2\n"},
      {"remove a missing section", "[A]\n", [](ProfileDocument& d) { return d.removeSection("B"); },
       false, "[A]\n"},
      {"rename in place", "[A]\r\nk=1\n[B]\n",
       [](ProfileDocument& d) { return d.renameSection("a", "C"); }, true, "[C]\r\nk=1\n[B]\n"},
      {"rename to another letter case", "[a]\n",
       [](ProfileDocument& d) { return d.renameSection("A", "A"); }, true, "[A]\n"},
      {"rename onto another section", "[A]\n[B]\n",
       [](ProfileDocument& d) { return d.renameSection("A", "b"); }, false, "[A]\n[B]\n"},
      {"rename to a name that reads back otherwise", "[A]\n",
       [](ProfileDocument& d) {
         return d.renameSection("A", "x]y") || d.renameSection("A", " A") ||
                d.renameSection("A", "") || d.renameSection("Z", "Y");
       },
       false, "[A]\n"},
  };
  for (const auto& [what, before, edit, result, after] : cases) {
    SCOPED_TRACE(what);
    ProfileDocument doc(before);
    EXPECT_EQ(edit(doc), result);
    EXPECT_EQ(doc.text(), after);
    EXPECT_EQ(ProfileDocument(doc.text()).text(), after);  // parses as it prints
  }
}

TEST(ProfileDocumentTest, ReadsKeys) {
  const ProfileDocument doc("[A]\n k = 1 \nk=2\nnot a key\n=empty name\n[B]\n");
  EXPECT_EQ(doc.keys("a"), (ProfileKeys{{"k", "1"}, {"k", "2"}, {"", "empty name"}}));
  EXPECT_TRUE(doc.keys("C").empty());
}

// ---------------------------------------------------------------------------
// Typed values keep their text.

TEST(CatalogValuesTest, TypedViewsOfStoredTexts) {
  const std::pair<const char*, std::optional<bool>> flags[] = {
      {"1", true}, {"1.0", true}, {" 1", true}, {"0", false}, {"2", false}, {"yes", {}}, {"", {}}};
  for (const auto& [text, one] : flags) EXPECT_EQ(CatalogFlag{text}.isOne(), one) << text;

  // An angle that does not read gives no value; one out of limits shows why.
  ScriptedUi ui;
  EXPECT_EQ(CatalogAngle{"27.3x"}.radians(ui), std::nullopt);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(CatalogAngle{"27.6000"}.radians(ui), std::nullopt);  // 60 minutes
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "Invalid Angle");
}

// ---------------------------------------------------------------------------
// Zones, on a copy of the shipped zones.ini.

class ShippedZones : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.copy(kShipped, {"zones.ini", "datums.ini", "ellipsoids.ini"});
    original = ReadFile(kShipped + "zones.ini");
  }
  std::string now() const { return ReadFile(dir.file("zones.ini")); }

  TempDir dir;
  std::string original;
  ZoneStore store = ZoneStore::In(dir.path());
  ScriptedUi ui;
};

TEST_F(ShippedZones, EveryRecordLoadsAndSavesBackByteForByte) {
  const auto all = store.loadAll();
  ASSERT_EQ(all.size(), 300u);
  for (const auto& [section, record] : all) {
    ASSERT_EQ(store.load(record.coordinateSystem, record.zone), record) << section;
    ASSERT_TRUE(store.save(record)) << section;
  }
  const DatumStore datums = DatumStore::In(dir.path());
  for (const DatumRecord& d : datums.loadAll()) ASSERT_TRUE(datums.save(d)) << d.name;
  const EllipsoidStore ellipsoids = EllipsoidStore::In(dir.path());
  for (const EllipsoidRecord& e : ellipsoids.loadAll()) ASSERT_TRUE(ellipsoids.save(e)) << e.name;
  for (const char* name : {"zones.ini", "datums.ini", "ellipsoids.ini"})
    EXPECT_TRUE(ReadFile(dir.file(name)) == ReadFile(kShipped + name)) << name;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
}

// A zone turned into a cone: the cone's keys replace the cylinder's (the
// transverse Mercator keys: ANewZoneIsAppendedAsTheEditorWritesIt).
TEST_F(ShippedZones, SavingOneZoneKeepsEveryOtherByte) {
  std::string section;
  std::optional<ZoneRecord> z = store.load("State Plane 1983", "Arizona Central 0202", &section);
  ASSERT_TRUE(z);
  z->projection = kLambertTwoParallels;
  z->scaleFactor = {};  // not written for two parallels
  z->northernParallel.text = "34.300000000";
  z->southernParallel.text = "32.100000000";
  ASSERT_TRUE(store.save(*z));
  // The section keeps its place and its blank line; the cone's keys in their order.
  auto [start, end] = Span(original, section);
  EXPECT_TRUE(now() == original.substr(0, start) +
                           ReadFile(ZV_FIXTURES "/catalogs/arizona-cone.ini") +
                           original.substr(end));
  EXPECT_EQ(store.load("State Plane 1983", "Arizona Central 0202"), z);
}

TEST_F(ShippedZones, ANewZoneIsAppendedAsTheEditorWritesIt) {
  ZoneRecord z;
  z.coordinateSystem = "Local Grids";
  z.zone = "East";
  z.fullName = "East Zone";
  z.horizontalDatum = "NAD 83";
  z.verticalDatum = "NAVD 88";
  z.projection = kTransverseMercator;
  z.centralLatitude = CatalogAngle::Of(ui, (36 + 40.0 / 60) * kDegreesToRadians);
  z.centralLongitude = CatalogAngle::Of(ui, (88 + 20.0 / 60) * kDegreesToRadians);
  z.falseNorthing = CatalogNumber::Of(0);
  z.falseEasting = CatalogNumber::Of(250000);
  z.scaleFactor = CatalogNumber::Of(1 - 1.0 / 25000);
  z.northernParallel.text = "40";  // not used by the projection: not written
  z.latitudeDirection = "N";
  z.longitudeDirection = "W";
  z.linearUnits = kUsSurveyFeet;
  ASSERT_TRUE(store.save(z));
  EXPECT_EQ(now(), original + ReadFile(ZV_FIXTURES "/catalogs/new-zone.ini"));

  // Names that cannot make a zone section are refused and nothing is written.
  const std::string saved = now();
  for (const auto& [cs, zone] : std::vector<std::pair<std::string, std::string>>{
           {"", "Z"}, {"CS", " "}, {"A~B", "Z"}, {"CS", "Z~2"}, {"CS", "Z]"}, {" CS", "Z"}}) {
    ZoneRecord bad = z;
    bad.coordinateSystem = cs;
    bad.zone = zone;
    EXPECT_FALSE(store.save(bad)) << cs << "~" << zone;
  }
  EXPECT_TRUE(now() == saved);
}

TEST_F(ShippedZones, RenameAndDeleteTouchOnlyTheirSection) {
  const std::string cs = "State Plane 1983";
  const std::string old = cs + "~Alabama West 0102";
  ASSERT_TRUE(store.rename(cs, "alabama west 0102", "Alabama 1983", "West"));
  const std::string newName = "Alabama 1983~West";
  std::string expected = original;
  expected.replace(expected.find("[" + old + "]") + 1, old.size(), newName);
  EXPECT_TRUE(now() == expected);

  // A name with "~" is refused (the other refusals: ProfileDocumentTest).
  EXPECT_FALSE(store.rename("Alabama 1983", "West", "Alabama~1983", "West"));
  EXPECT_TRUE(now() == expected);

  ASSERT_TRUE(store.remove(cs, "Arizona East 0201"));
  expected = Without(original, old);
  expected = Without(expected, cs + "~Arizona East 0201");
  EXPECT_TRUE(Without(now(), "Alabama 1983~West") == expected);
}

// Odd spacing, letter case, repeated sections and keys, "=" in a value.
TEST(ZoneStoreTest, MissingKeysLoadAsTheReadersSeeThem) {
  TempDir dir;
  dir.write("zones.ini", CrLf({"Linear Units=stray", "[CS ~ Sparse ]", "  PROJECTION  = A=B ",
                               "Projection=second", "\tShow Out\t=\tno", "[No Tilde]",
                               "[cs~sparse]", "Vertical Datum=later section"}));
  const ZoneStore store = ZoneStore::In(dir.path());
  ZoneRecord expected;
  expected.coordinateSystem = "CS";
  expected.zone = "Sparse";
  expected.projection = "A=B";
  expected.showOut.text = "no";
  EXPECT_EQ(store.load("cs", "sparse"), expected);
  EXPECT_EQ(store.loadSection("No Tilde")->coordinateSystem, "No Tilde");
  EXPECT_EQ(store.findSection(" CS", "SPARSE "), "CS ~ Sparse");
  EXPECT_EQ(store.load("CS", "Other"), std::nullopt);
  // The list errors of the routines that show them.
  const auto error = [](const std::function<void()>& f) {
    const ZvError e = Thrown(f);
    return std::to_string(e.number()) + " " + e.source() + " " + e.description();
  };
  EXPECT_EQ(error([&] { store.coordinateSystems(); }),
            "1 modMisc.LOAD_CS_ComboBoxList Error loading coordinate systems.");
  EXPECT_EQ(error([&] { store.zones("CS"); }),
            "1 modMisc.LOAD_Zones_ComboBoxList Error loading zones.");
  dir.write("zones.ini", CrLf({"[CS~A]", "Show Out=no", "[CS~B]", "Show In=0"}));
  EXPECT_EQ(store.zones("CS"), (V{"A", "B"}));
  EXPECT_EQ(store.zones("CS", ZoneSide::Input), V{"A"});
  EXPECT_EQ(error([&] { store.zones("CS", ZoneSide::Output); }),
            "13 modMisc.LOAD_Zones_ComboBoxList Type mismatch");
}

// ---------------------------------------------------------------------------
// Datums and ellipsoids.

TEST(DatumStoreTest, TransformationsAreTheKeysNamedAfterOtherDatums) {
  TempDir dir;
  const std::string path = dir.write(
      "datums.ini",
      test::Ini("[NAD 27]|Full Name=NAD 1927|Type=Horizontal|Ellipsoid=Clarke 1866|Show In=1|"
                "Show Out=1|nad 83=NADCON NAD 27 to NAD 83|Old Key=kept|NGVD 29=|NAD 27=self||"
                "[NAD 83]|Type=Horizontal||[NGVD 29]|Type=Vertical|Ellipsoid=stale|Show In=1|"
                "Show Out=0|NAVD 88=VERTCON NGVD 29 to NAVD 88||[NAVD 88]|Type=Vertical"));
  const DatumStore store(path);
  DatumRecord nad27 = *store.load("nad 27");
  EXPECT_EQ(nad27.name, "NAD 27");  // as the file spells it
  EXPECT_EQ(nad27.transformations, (ProfileKeys{{"nad 83", "NADCON NAD 27 to NAD 83"}}));
  EXPECT_EQ(nad27.method("NAD 83"), "NADCON NAD 27 to NAD 83");
  EXPECT_EQ(nad27.method("Old Key"), "");
  EXPECT_EQ(store.method("NAD 27", "old key"), "kept");  // the key itself, as the driver reads it
  const DatumRecord nad83 = *store.load("NAD 83");
  EXPECT_EQ(nad83.showIn.text + "|" + nad83.ellipsoid, "|");

  // Saving the loaded record changes nothing; a removed row loses its key.
  const std::string before = ReadFile(path);
  ASSERT_TRUE(store.save(nad27));
  EXPECT_TRUE(ReadFile(path) == before);
  nad27.transformations = {{"NGVD 29", "NADCON test"}};
  ASSERT_TRUE(store.save(nad27));
  // A vertical datum writes no ellipsoid.
  ASSERT_TRUE(store.save(*store.load("NGVD 29")));
  EXPECT_EQ(ReadFile(path), ReadFile(ZV_FIXTURES "/catalogs/datums-saved.ini"));
}

TEST(EllipsoidStoreTest, NewEllipsoidWithPlainNumbers) {
  TempDir dir;
  const std::string path = dir.write("ellipsoids.ini", "; ellipsoids\n");
  const EllipsoidStore store(path);
  EllipsoidRecord e;
  e.name = "Tiny";
  e.flattening = CatalogNumber::Of(0.0001 / 6378137);
  e.show = CatalogFlag::Of(true);
  ASSERT_TRUE(store.save(e));
  // (The key order: ShippedZones.EveryRecordLoadsAndSavesBackByteForByte.)
  EXPECT_NE(ReadFile(path).find("\nFlattening=0.00000000001567855942887398\n"), std::string::npos);
  EXPECT_EQ(store.load("tiny"), e);
  EXPECT_FALSE(store.save(EllipsoidRecord{}));
}

// ---------------------------------------------------------------------------
// The lists and the zone parameters the forms and projections read.

// A small application folder, tests/fixtures/catalogs: NAD 83 hidden on the
// output side; zones North (shown on input only), South (south and east
// positive, international feet, its own ellipsoid) and Old System~Texas.
class CatalogFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.copy(ZV_FIXTURES "/catalogs", {"ellipsoids.ini", "datums.ini", "zones.ini"});
  }

  TempDir dir;
  ScriptedUi ui;
};

TEST_F(CatalogFolder, ListsFollowTheShowFlagsAndKindsAndStopAtABrokenFlag) {
  EXPECT_EQ(LOAD_CS_ComboBoxList(dir.path()), (V{"State Plane 1983", "Old System"}));
  EXPECT_EQ(LOAD_Zones_ComboBoxList(dir.path(), true, "State Plane 1983"), (V{"North", "South"}));
  EXPECT_TRUE(LOAD_Zones_ComboBoxList(dir.path(), true, "state plane 1983").empty());
  EXPECT_EQ(LoadDatumList(dir.path(), true, true, false, false), (V{"NAD 27", "NAD 83"}));
  EXPECT_EQ(LoadDatumList(dir.path(), false, true, false, false), V{"NAD 27"});
  EXPECT_EQ(LoadDatumList(dir.path(), true, true, true, false),
            (V{"NAD 27", "NAD 83", "NAD 83 3D"}));
  EXPECT_EQ(LoadDatumList(dir.path(), true, false, true, true), (V{"None", "NAD 83 3D"}));
  EXPECT_EQ(LoadDatumList(dir.path(), true, false, true, false),
            (V{"None", "NGVD 29", "NAVD 88", "NAD 83 3D"}));
  EXPECT_EQ(LoadEllipsoidList(dir.path()), (V{"Clarke 1866", "GRS 80"}));
  TempDir empty;
  EXPECT_TRUE(LOAD_CS_ComboBoxList(empty.path()).empty());
  EXPECT_TRUE(LoadDatumList(empty.path(), true, true, false, false).empty());
  EXPECT_EQ(LoadDatumList(empty.path(), true, false, false, false), V{"None"});

  // A flag that does not read stops the list (a zone section without "~": ZoneStoreTest).
  WriteProfileValue(dir.file("datums.ini"), "NGVD 29", "Show Out", "yes");
  EXPECT_EQ(Thrown([&] { LoadDatumList(dir.path(), false, false, false, false); }).number(), 13);
  WriteProfileValue(dir.file("ellipsoids.ini"), "Extra", "Full Name", "no Show key");
  EXPECT_EQ(Thrown([&] { LoadEllipsoidList(dir.path()); }).number(), 13);
}

// The shipped zones (north and west positive, each unit, the NAD 27 forms
// in feet): tests/oracle.
TEST_F(CatalogFolder, ResolvesDirectionsUnitsAndEllipsoids) {
  ZoneParameters p = ResolveZone(ui, dir.path(), "State Plane 1983", "North");
  EXPECT_EQ(p.ellipsoid + "|" + p.fullName + "|" + p.verticalDatum, "GRS 80|North Zone|NAVD 88");
  EXPECT_TRUE(p.phiN == kNoValue && p.azimuth == kNoValue);

  p = ResolveZone(ui, dir.path(), "State Plane 1983", "South");
  EXPECT_EQ(p.ellipsoid, "GRS 80");  // overrides NAD 27's Clarke 1866
  // South-positive -27 50 is 27 50 north; east-positive 99 is 261 west.
  EXPECT_NEAR(p.phi0, Dms(27, 50), 1e-14);
  EXPECT_NEAR(p.lambda0, kFullCircle - Dms(99), 1e-14);
  EXPECT_NEAR(p.phiN, Dms(30, 17), 1e-14);
  EXPECT_NEAR(p.phiS, Dms(28, 23), 1e-14);
  EXPECT_DOUBLE_EQ(p.falseNorthing, 304.8);
  EXPECT_DOUBLE_EQ(p.falseEasting, 609.6);
  EXPECT_EQ(p.k0, kNoValue);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(CatalogFolder, ResolveErrorsNameWhatIsWrong) {
  const auto description = [&](const std::string& cs, const std::string& zone) {
    const ZvError e = Thrown([&] { ResolveZone(ui, dir.path(), cs, zone); });
    EXPECT_EQ(e.source(), "modMisc.ResolveZone");
    return e.description();
  };
  EXPECT_EQ(description("State Plane 1983", "East"),
            "Zone 'East' of coordinate system 'State Plane 1983' was not found in zones.ini.");
  const std::string zone = "Zone 'Old System~Texas'";
  // The key, a bad value, the good value put back, and the bad value's message.
  const std::tuple<const char*, const char*, const char*, std::string> cases[] = {
      {"Computational Ellipsoid", "Bessel", "",
       "The ellipsoid 'Bessel' of zone 'Old System~Texas' was not found in ellipsoids.ini."},
      {"Horizontal Datum", "NAD 99", "NAD 27",
       "The Horizontal Datum 'NAD 99' of zone 'Old System~Texas' was not found in datums.ini."},
      {"Central Latitude", "27.6000", "27.3",
       zone + ": the Central Latitude '27.6000' is not a valid angle."},
      {"Linear Units", "Yards", "M", zone + " has unknown Linear Units 'Yards'."},
      {"False Easting", "", "0", zone + " has no False Easting."},
      {"Positive Longitude Direction", "w", "W",
       zone + ": the Positive Longitude Direction must be E or W."},
      {"Projection", "Mercator", "Lambert Conformal Conic - NAD 27 Equations",
       zone + " has an unknown Projection 'Mercator'."},
  };
  for (const auto& [key, bad, good, message] : cases) {
    WriteProfileValue(dir.file("zones.ini"), "Old System~Texas", key, bad);
    EXPECT_EQ(description("Old System", "Texas"), message);
    WriteProfileValue(dir.file("zones.ini"), "Old System~Texas", key, good);
  }
}

TEST(CatalogLists, ToolZones) {
  TempDir dir;
  dir.write("Pintrel/zones.txt",
            CrLf({"# zone list", "4801 Wisconsin North", "", "0101 Alabama East", "#4802"}));
  EXPECT_EQ(LoadToolZoneList(dir.path()),
            (std::vector<std::pair<std::string, int>>{{"4801 Wisconsin North", 4801},
                                                      {"0101 Alabama East", 101}}));
  EXPECT_EQ(Thrown([] { LoadToolZoneList("/nonexistent-folder"); }).number(), 53);
}

// The catalogs shipped in the application folder; tests/oracle checks each
// zone's parameters and units against its EPSG definition.
TEST(ShippedCatalogs, TheCatalogsFitTogether) {
  ScriptedUi ui;
  // Each zone resolved, with its EPSG code, units and parameters: tests/oracle;
  // all 300 of them load and save: ShippedZones. Alaska zone 1: the exact
  // azimuth atan(-3/4), not EPSG's rounded one.
  EXPECT_NEAR(ResolveZone(ui, kShipped, "State Plane 1983", "Alaska Zone 1 5001").azimuth,
              kFullCircle + std::atan(-0.75), 1e-10);

  const V ellipsoids = LoadEllipsoidList(kShipped);
  for (const std::string& name : ellipsoids) {
    SCOPED_TRACE(name);
    const auto value = [&](const char* key) {
      const std::string text = ReadProfileValue(EllipsoidsPath(kShipped), name, key, "");
      EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << key;
      return *ToNumber(text);
    };
    const double a = value("Semimajor Axis"), f = value("Flattening");
    EXPECT_NEAR((a - value("Semiminor Axis")) / a, f, 1e-15);
    EXPECT_NEAR(std::sqrt(2 * f - f * f), value("Eccentricity"), 3e-15);
  }
  const V horizontal = LoadDatumList(kShipped, true, true, false, false);
  EXPECT_GE(horizontal.size(), 51u);  // NAD 27, NAD 83 and the 49 HPGN areas
  for (const std::string& d : horizontal) {
    const std::string ellipsoid = ReadProfileValue(DatumsPath(kShipped), d, "Ellipsoid", "");
    EXPECT_NE(std::find(ellipsoids.begin(), ellipsoids.end(), ellipsoid), ellipsoids.end()) << d;
  }
}

}  // namespace
}  // namespace zv
