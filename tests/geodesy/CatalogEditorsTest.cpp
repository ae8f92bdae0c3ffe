// The editor logic over small catalogs: refusal order and focus, the two
// flags, the duplicate questions, the ellipsoid solver, transformations,
// ratio scale factors, angle formats and deletes that keep every other byte.

#include <gtest/gtest.h>

#include "geodesy/Angles.h"
#include "geodesy/CatalogEditors.h"
#include "geodesy/Catalogs.h"
#include "platform/ScriptedUi.h"
#include "support/Boxes.h"
#include "support/TempDir.h"

namespace zv {
namespace {

using test::CrLf;
using test::ReadFile;
using test::Take;
using EF = EllipsoidField;
using DF = DatumField;
using ZF = ZoneField;

// Small catalogs (tests/fixtures/catalogs/editors): GRS 80, Clarke 1866 and a
// hidden ellipsoid; NAD 83 and NAD 27 with NADCON both ways, two vertical
// datums (NGVD 29 hidden on input) and a 3D one; zones East (complete), West
// (a cone, "~" spaced) and UTM~16 North.
const std::string kEllipsoids = ReadFile(ZV_FIXTURES "/catalogs/editors/ellipsoids.ini");
// Each fixture text is read once here and serves as the byte-for-byte baseline: a test that
// expects nothing written compares the copied catalog against it, and a test that expects a write
// compares against it plus an appended fixture or minus a cut section.
const std::string kDatums = ReadFile(ZV_FIXTURES "/catalogs/editors/datums.ini");
const std::string kZones = ReadFile(ZV_FIXTURES "/catalogs/editors/zones.ini");

// Every test gets its own temporary application folder holding fresh copies of the three catalogs,
// so a save or delete in one test never reaches another.
class CatalogEditorsTest : public ::testing::Test {
 protected:
  CatalogEditorsTest() {
    app.copy(ZV_FIXTURES "/catalogs/editors", {"ellipsoids.ini", "datums.ini", "zones.ini"});
  }
  // Applies the edits in list order, exactly as separate edit calls would; Editor::FieldType picks
  // the field enum, so one helper serves the ellipsoid, datum and zone editors.
  template <class Editor>
  static void Fill(
      Editor& e, std::initializer_list<std::pair<typename Editor::FieldType, const char*>> fields) {
    for (const auto& [f, text] : fields) e.edit(f, text);
  }
  std::string file(const char* name) const { return ReadFile(app.file(name)); }
  // Builds the editor over the scripted UI and the temporary folder, then loads it so its lists
  // and entries are filled before the test acts.
  template <class Editor>
  Editor open() {
    Editor e(ui, app.path());
    e.load();
    return e;
  }

  test::TempDir app;
  ScriptedUi ui;
};

// ---- ellipsoids ----------------------------------------------------------

// Each refusal puts the focus on its field; the step types that field.
TEST_F(CatalogEditorsTest, EllipsoidSaveRefusesInOrderWithTheFocusOnTheField) {
  // The first and last required fields stand for the ones between.
  const std::tuple<const char*, EF, const char*> steps[] = {
      {"A Short Name is required.", EF::ShortName, "Bad]Name"},
      {"The Short Name can not contain the ']' character.", EF::ShortName, "New"},
      {"An Eccentricity is required.", EF::Eccentricity, "0.08"},
      {"The Semimajor Axis is not a numeric value.", EF::SemimajorAxis, "6378000"}};
  // The full name is typed first so that only the listed steps refuse; the semimajor axis holds a
  // letter O, so its numeric check is reached only after all the other fields are fixed.
  EllipsoidEditor e = open<EllipsoidEditor>();
  e.edit(EF::FullName, "x");
  Fill(e,
       {{EF::SemimajorAxis, "637800O"}, {EF::SemiminorAxis, "6357000"}, {EF::Flattening, "300"}});
  // Each pass expects the refusal, its message and its focus, then types that step's value into
  // the focused field, so the next ok() gets one check further; the loop ends without a last ok(),
  // so nothing is saved.
  for (const auto& [text, focus, value] : steps) {
    EXPECT_FALSE(e.ok()) << text;
    EXPECT_EQ(Take(ui), std::string("E Invalid Ellipsoid: Can not save Ellipsoid.  ") + text);
    EXPECT_EQ(e.takeFocus(), focus) << text;
    e.edit(focus, value);
  }
  EXPECT_EQ(file("ellipsoids.ini"), kEllipsoids);
}

TEST_F(CatalogEditorsTest, EllipsoidFlagsDuplicateQuestionsAndInverseFlattening) {
  EllipsoidEditor e = open<EllipsoidEditor>();
  EXPECT_TRUE(e.isNew());
  EXPECT_FALSE(e.changed());
  ASSERT_TRUE(e.select("GRS 80"));
  EXPECT_FALSE(e.isNew());
  EXPECT_EQ(e.text(EF::Flattening), "298.257222101");
  // changed() compares against the loaded text, so typing the same full name again does not count
  // as a change.
  e.edit(EF::FullName, "GRS 1980");  // the loaded text: no change
  EXPECT_FALSE(e.changed());
  e.edit(EF::FullName, "Geodetic Reference System 1980");
  EXPECT_TRUE(e.changed());

  // Loaded entry: "Save changes"; No abandons the edit and lets the selection go on.
  ASSERT_TRUE(e.select("Clarke 1866"));
  // With no answer scripted the question is taken as No: the edit is dropped, the selection goes
  // on, and the file keeps its loaded bytes.
  EXPECT_EQ(Take(ui),
            "  Save Ellipsoid Changes?: Save changes made to existing ellipsoid 'GRS 80'?");
  EXPECT_EQ(file("ellipsoids.ini"), kEllipsoids);

  // New entry under an existing name (any letter case): "Overwrite"; Yes writes f itself.
  ASSERT_TRUE(e.newEntry());
  EXPECT_EQ(e.takeFocus(), EF::ShortName);
  // Only the letter case differs from the stored "Clarke 1866", which is enough to raise the
  // overwrite question; the flattening is typed as its inverse, and 1 / 294.978698213898 gives the
  // stored 0.00339007530392879.
  Fill(e, {{EF::ShortName, "clarke 1866"},
           {EF::SemimajorAxis, "6378206.4"},
           {EF::SemiminorAxis, "6356583.8"},
           {EF::Flattening, "294.978698213898"},
           {EF::Eccentricity, "0.082271854"}});
  // Unchecking Show is written as Show=0 in the saved record.
  e.check(EF::Show, false);
  ui.answers = {Answer::Yes};
  EXPECT_TRUE(e.ok());
  EXPECT_EQ(Take(ui),
            "  Overwrite Ellipsoid?: An ellipsoid with the short name 'clarke 1866' already "
            "exists. Would you like to overwrite it?");
  EXPECT_NE(file("ellipsoids.ini")
                .find("Flattening=0.00339007530392879\r\nEccentricity=0.082271854"
                      "\r\nShow=0\r\n"),
            std::string::npos);
}

TEST_F(CatalogEditorsTest, CloseQuestionAndDelete) {
  EllipsoidEditor e = open<EllipsoidEditor>();
  EXPECT_FALSE(e.remove());  // nothing selected: nothing asked
  EXPECT_EQ(Take(ui), "");
  e.edit(EF::ShortName, "Sphere");
  ui.answers = {Answer::Cancel};
  EXPECT_FALSE(e.close());
  // Yes tries the save, which refuses for the empty semimajor axis, so close() fails and the focus
  // moves to that field; the error box then stands between the second and third questions in the
  // recorded text.
  ui.answers = {Answer::Yes};  // Yes runs the save, which refuses: stay
  EXPECT_FALSE(e.close());
  EXPECT_EQ(e.takeFocus(), EF::SemimajorAxis);
  ui.answers = {Answer::No};
  EXPECT_TRUE(e.close());
  const std::string ask =
      "  Save Ellipsoid Changes?: Changes were made to the current ellipsoid.  Would you like to "
      "save them?";
  EXPECT_EQ(Take(ui), ask + "\n" + ask +
                          "\nE Invalid Ellipsoid: Can not save Ellipsoid.  A Semimajor Axis is "
                          "required.\n" +
                          ask);

  // Reloads the catalog after the abandoned "Sphere" entry before selecting a stored one.
  e.load();
  ASSERT_TRUE(e.select("Clarke 1866"));
  EXPECT_FALSE(e.remove());  // No
  EXPECT_EQ(Take(ui),
            "  Delete Ellipsoid?: Are you sure you want to permanently delete the 'Clarke 1866' "
            "ellipsoid?");
  ui.answers = {Answer::Yes};
  EXPECT_TRUE(e.remove());
  // Clarke 1866 sits between GRS 80 and Hidden in the fixture, so the expected file is the
  // original with exactly that section cut out.
  const size_t from = kEllipsoids.find("[Clarke"), to = kEllipsoids.find("[Hidden]");
  EXPECT_EQ(file("ellipsoids.ini"), kEllipsoids.substr(0, from) + kEllipsoids.substr(to));
  EXPECT_TRUE(e.isNew());
  EXPECT_EQ(e.entries(), (std::vector<std::string>{"GRS 80", "Hidden"}));
}

TEST_F(CatalogEditorsTest, SolverCompletesFromTheLeftFieldAndTheFirstOther) {
  // The texts of a, b, 1/f and e, the field left, and "a|b|1/f|e" afterwards or the box.
  using Text = const char*;
  // In the second case a and b are both filled, so the 999 typed for 1/f is replaced by the value
  // solved from a and b. In the fourth case only e is filled, so nothing can be solved and all
  // four texts stay as typed.
  const std::tuple<Text, Text, Text, Text, char, Text> cases[] = {
      {"6378137", "", "", "0.0818191910428158", 'e',
       "6378137|6356752.31414036|298.257222101|0.0818191910428158"},
      {"6378137", "6356752.314245", "999", "", 'a',
       "6378137|6356752.314245|298.25722356049|0.0818191908429654"},
      {"6378137", "", "298.257223563", "", 'f',
       "6378137|6356752.31424518|298.257223563|0.0818191908426215"},
      {"", "", "", "0.08", 'e', "|||0.08"},
      {"637x", "6356000", "", "", 'a', "C Non-numeric Value: Invalid Semimajor axis."},
      // The solver's own texts: GeodesyBasicsTest; here the function that failed.
      {"6356000", "6378000", "", "", 'b', "E Ellipsoid Parameter Error: *Ellipsoids_GET_fab"},
      {"1", "", "", "", 'x',
       "C Unknown Ellipsoid Parameter: Can not compute ellipsoid parameters. Received an "
       "unknown parameter."}};
  for (const auto& [a, b, f, ecc, leave, result] : cases) {
    EllipsoidEditor e = open<EllipsoidEditor>();
    Fill(e, {{EF::SemimajorAxis, a},
             {EF::SemiminorAxis, b},
             {EF::Flattening, f},
             {EF::Eccentricity, ecc}});
    e.leaveParameter(leave);
    std::string got = Take(ui);
    // A solver error names its failing function; the message is cut to its title and first ": ",
    // then "*" and whatever follows the last '.', so only the function name is compared.
    if (got.find("Function: modEllipsoids.") != std::string::npos)
      got = got.substr(0, got.find(": ") + 2) + "*" + got.substr(got.rfind('.') + 1);
    // No box means the solver finished, or had nothing to solve, so the result is the four field
    // texts joined by '|'.
    if (got.empty()) {
      got = e.text(EF::SemimajorAxis) + "|" + e.text(EF::SemiminorAxis) + "|" +
            e.text(EF::Flattening) + "|" + e.text(EF::Eccentricity);
    }
    EXPECT_EQ(got, result) << a << " " << b << " " << f << " " << ecc;
  }
}

// ---- datums --------------------------------------------------------------

TEST_F(CatalogEditorsTest, DatumTypesMethodsAndTargets) {
  DatumEditor d = open<DatumEditor>();
  d.edit(DF::ShortName, "NAD 83");
  d.chooseType("Horizontal");
  // With the short name NAD 83, the datum's own name is not offered as a target; only the other
  // horizontal datum is.
  EXPECT_EQ(d.methods().front(), "NADCON NAD 27 to NAD 83");
  EXPECT_EQ(d.targets(), (std::vector<std::string>{"NAD 27"}));
  d.chooseType("Vertical");
  EXPECT_FALSE(d.ellipsoidEnabled());
  EXPECT_EQ(d.methods().front(), "VERTCON NGVD 29 to NAVD 88");
  // The vertical targets list both vertical datums, including NGVD 29, which is hidden on input,
  // and also the 3D datum.
  EXPECT_EQ(d.targets(), (std::vector<std::string>{"NAVD 88", "NGVD 29", "NAD 83 3D"}));
  d.chooseType("Geocentric");
  EXPECT_TRUE(d.methods().empty());
  EXPECT_EQ(Take(ui),
            "E Unknown Datum Type: Unknown Datum Type Selected. Can not load Transformation "
            "Methods.");
}

TEST_F(CatalogEditorsTest, DatumSaveOrderRowsAndRemovedRowsLoseTheirKeys) {
  DatumEditor d = open<DatumEditor>();
  // Each refusal gets only what it asks for: the ellipsoid step also adds a row with a target but
  // no method, which leads to the last refusal about transformations.
  const std::pair<const char*, DF> refusals[] = {
      {"A short name is required.", DF::ShortName},
      {"A datum type is required.", DF::Type},
      {"An ellipsoid is required.", DF::Ellipsoid},
      {"Transformations are not fully defined.", DF::Grid}};
  d.edit(DF::FullName, "Test");
  for (const auto& [text, focus] : refusals) {
    EXPECT_FALSE(d.save());
    EXPECT_EQ(Take(ui), std::string("E Invalid Datum: Can not save datum. ") + text);
    EXPECT_EQ(d.takeFocus(), focus);
    if (focus == DF::ShortName) d.edit(DF::ShortName, "HPGN TN");
    if (focus == DF::Type) d.chooseType("Horizontal");
    if (focus == DF::Ellipsoid) {
      d.edit(DF::Ellipsoid, "GRS 80");
      d.addRow();
      d.chooseTarget("NAD 83");
    }
  }
  EXPECT_EQ(file("datums.ini"), kDatums);
  d.chooseMethod("NADCON HPGN TN to NAD 83");
  d.addRow();
  // The duplicate check ignores letter case, so "nad 83" matches the row already aimed at NAD 83;
  // the box repeats the name as typed.
  d.chooseTarget("nad 83");  // already there: refused with a note
  EXPECT_EQ(Take(ui),
            "I Transformation Already Exists: A transformation to the 'nad 83' datum has already "
            "been defined.");
  // Removes the row left empty by the refused target, so the save is not stopped by an undefined
  // transformation.
  d.removeRow();
  EXPECT_TRUE(d.ok());
  EXPECT_EQ(file("datums.ini"), kDatums + ReadFile(ZV_FIXTURES "/catalogs/editors/hpgn-datum.ini"));

  // Loading shows the rows; a removed row leaves the saved record (the keys: CatalogStoreTest).
  ASSERT_TRUE(d.select("NAD 83"));
  EXPECT_EQ(d.rows(), (std::vector<Transformation>{{"NAD 27", "NADCON NAD 83 to NAD 27"}}));
  d.selectRow(0);
  d.removeRow();
  // Yes answers the question about saving changes to an existing datum; the removed row's method
  // text must then be gone from the whole file.
  ui.answers = {Answer::Yes};
  EXPECT_TRUE(d.save());
  EXPECT_EQ(file("datums.ini").find("NADCON NAD 83 to NAD 27"), std::string::npos);
}

// ---- zones ---------------------------------------------------------------

TEST_F(CatalogEditorsTest, ZoneListsAndTheSectionWithoutTilde) {
  ZoneEditor z = open<ZoneEditor>();
  EXPECT_EQ(z.coordinateSystems(), (std::vector<std::string>{"State Plane 1983", "UTM"}));
  ASSERT_TRUE(z.chooseCoordinateSystem("State Plane 1983"));
  EXPECT_EQ(z.entries(), (std::vector<std::string>{"East", "West"}));
  // The horizontal choices are the horizontal datums plus the 3D one. In the vertical list the
  // empty first entry allows no vertical datum, and NGVD 29, hidden on input, is left out.
  EXPECT_EQ(z.choices(ZF::HorizontalDatum),
            (std::vector<std::string>{"NAD 83", "NAD 27", "NAD 83 3D"}));
  EXPECT_EQ(z.choices(ZF::VerticalDatum), (std::vector<std::string>{"", "NAVD 88", "NAD 83 3D"}));
  EXPECT_FALSE(z.changed());
  EXPECT_EQ(Take(ui), "");

  // A section name without '~' cannot be split into system and zone, so loading reports it in an
  // Error box.
  app.write("zones.ini", kZones + CrLf({"[Loose]", "Projection=Transverse Mercator"}));
  ZoneEditor broken = open<ZoneEditor>();
  EXPECT_EQ(ui.boxes.at(0).title, "Error");  // the text: CatalogStoreTest
}

TEST_F(CatalogEditorsTest, ZoneSaveRefusesInOrder) {
  ZoneEditor z = open<ZoneEditor>();
  z.edit(ZF::FullName, "New");
  z.edit(ZF::Projection, kObliqueMercator);
  // The projection parameters share one check: the oblique form's own stands for them.
  const std::tuple<const char*, ZF, const char*> steps[] = {
      {"A Coordinate System is required.", ZF::CoordinateSystem, "A~B"},
      {"The Coordinate System can not contain the '~' character.", ZF::CoordinateSystem, "Test"},
      {"The Short Name can not contain the '~' character.", ZF::ShortName, "Skew"},
      {"A Horizontal Datum is required.", ZF::HorizontalDatum, "NAD 83"},
      {"The False Easting is not a numeric value.", ZF::FalseEasting, "5000000"},
      {"An Azimuth is required.", ZF::Azimuth, "323.07483685"},
      {"A Positive Latitude Direction is required.", ZF::LatitudeDirection, "N"},
      {"Linear Units are required.", ZF::LinearUnits, "Meters"},
      {"Angular Units are required.", ZF::AngularUnits, kFormatPacked}};
  // The short name holds '~' and the false easting holds letter Os, and the three unit and
  // direction fields below are cleared, so each step of the list is met in turn.
  Fill(z, {{ZF::ShortName, "x~y"},
           {ZF::CentralLatitude, "57.00"},
           {ZF::CentralLongitude, "133.4"},
           {ZF::FalseNorthing, "-5000000"},
           {ZF::FalseEasting, "5OOOOOO"},
           {ZF::ScaleFactor, "0.9999"}});
  z.edit(ZF::LatitudeDirection, "");
  z.edit(ZF::LinearUnits, "");
  z.edit(ZF::AngularUnits, "");
  for (const auto& [text, focus, value] : steps) {
    EXPECT_FALSE(z.save()) << text;
    EXPECT_EQ(Take(ui), std::string("E Invalid Zone: Can not save Zone.  ") + text);
    EXPECT_EQ(z.takeFocus(), focus) << text;
    z.edit(focus, value);
  }
  EXPECT_EQ(file("zones.ini"), kZones);
  // A computational ellipsoid asks first; No stops the save.
  z.edit(ZF::Ellipsoid, "Clarke 1866");
  EXPECT_FALSE(z.save());
  EXPECT_EQ(z.takeFocus(), ZF::Ellipsoid);
  EXPECT_EQ(Take(ui),
            "  Override Datum Ellipsoid?: Specifying a computational ellipsoid will override the "
            "ellipsoid defined by the horizontal datum.  Are you sure you want to do this?");
  ui.answers = {Answer::Yes};
  EXPECT_TRUE(z.save());
  // Appended with the oblique panel's keys in their order, the typed values as stored.
  EXPECT_EQ(file("zones.ini"), kZones + ReadFile(ZV_FIXTURES "/catalogs/editors/skew-zone.ini"));
  EXPECT_EQ(z.listedSystem(), "Test");
  EXPECT_EQ(z.selected(), "Skew");
  EXPECT_FALSE(z.isNew());
}

TEST_F(CatalogEditorsTest, ZoneRatioScaleFactorsAndAngleFormats) {
  ZoneEditor z = open<ZoneEditor>();
  ASSERT_TRUE(z.chooseCoordinateSystem("State Plane 1983"));
  ASSERT_TRUE(z.select("East"));
  EXPECT_EQ(z.panel(), 1);
  // A ratio 1:N is shown as 1 - 1/N, so 1:25000 gives 0.99996 and 1:10000 gives 0.9999; a plain
  // number stays as typed.
  for (const auto& [typed, shown] :
       {std::pair{"1:25000", "0.99996"}, {"1:10000", "0.9999"}, {"0.9996", "0.9996"}}) {
    z.edit(ZF::ScaleFactor, typed);
    z.leaveScaleFactor();
    EXPECT_EQ(z.text(ZF::ScaleFactor), shown);
  }
  z.edit(ZF::ScaleFactor, "1:ten");
  z.leaveScaleFactor();
  EXPECT_EQ(Take(ui),
            "E Invalid Scale Factor: The Scale Factor must be a numeric value or a ratio in the "
            "format of '1:25000'");
  EXPECT_EQ(z.takeFocus(), ZF::ScaleFactor);
  // The stored ratio is typed back in so the scale factor line of the record is unchanged when the
  // zone is saved below.
  z.edit(ZF::ScaleFactor, "1:25000");
  z.leaveScaleFactor();

  // The shown angles follow the format; storage is always packed.
  z.chooseAngularUnits(kFormatDMS);
  // The stored packed latitude 36.4 means 36°40', so the DMS form shows 36 40 00.00000, and 88.2
  // packed shows as 88.333333333 decimal degrees.
  EXPECT_EQ(z.text(ZF::CentralLatitude), "36 40 00.00000");
  z.chooseAngularUnits(kFormatDecimal);
  EXPECT_EQ(z.text(ZF::CentralLongitude), "88.333333333");
  // In decimal format 36.5 is 36°30', which is stored packed as 36.3; the expected file replaces
  // the four characters "36.4" after the '=' with "36.3".
  z.edit(ZF::CentralLatitude, "36.5");
  ui.answers = {Answer::Yes};
  EXPECT_TRUE(z.ok());
  // Only the latitude changed; the ratio and the longitude kept as stored.
  const size_t at = kZones.find("=36.4") + 1;
  EXPECT_EQ(file("zones.ini"), kZones.substr(0, at) + "36.3" + kZones.substr(at + 4));
}

TEST_F(CatalogEditorsTest, ZoneDeleteRefusedAfterTheCoordinateSystemChanged) {
  ZoneEditor z = open<ZoneEditor>();
  ASSERT_TRUE(z.chooseCoordinateSystem("State Plane 1983"));
  ASSERT_TRUE(z.select("West"));
  // Delete is refused while the edited coordinate system differs from the one the zone was loaded
  // under; typing the original back allows it.
  z.edit(ZF::CoordinateSystem, "State Plane 1927");
  EXPECT_FALSE(z.remove());
  EXPECT_EQ(Take(ui),
            "I Can not Delete Zone: Can not delete zone. The coordinate system has changed.");
  z.edit(ZF::CoordinateSystem, "State Plane 1983");
  ui.answers = {Answer::Yes};
  EXPECT_TRUE(z.remove());
  EXPECT_EQ(Take(ui),
            "  Delete Zone?: Are you sure you want to permanently delete the 'West' zone?");
  // The West section is the one written with a spaced "~", so the cut runs from its header to the
  // first UTM section.
  const size_t from = kZones.find("[State Plane 1983 ~"), to = kZones.find("[UTM");
  EXPECT_EQ(file("zones.ini"), kZones.substr(0, from) + kZones.substr(to));
  EXPECT_EQ(z.entries(), (std::vector<std::string>{"East"}));
  EXPECT_EQ(z.text(ZF::CoordinateSystem), "State Plane 1983");
  EXPECT_EQ(z.text(ZF::LinearUnits), "Meters");
}

}  // namespace
}  // namespace zv
