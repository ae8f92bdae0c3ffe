// The Coordinate Conversion form without widgets: list cascades, enabling
// rules, the OK checks in their order, remembered and preset settings, the
// unattended settings check, the manual entry checks and the OK flow.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "geodesy/Angles.h"
#include "geodesy/ConversionForm.h"
#include "geodesy/NgsTestSupport.h"
#include "platform/ScriptedUi.h"
#include "support/Boxes.h"
#include "support/TempDir.h"

namespace zv {
namespace {

using V = std::vector<std::string>;
using Keys = std::map<std::string, std::string>;
constexpr FormSide In = FormSide::Input;
constexpr FormSide Out = FormSide::Output;
using enum FormField;

const std::string kGeo = kGeographicCoordinates;

// "key=value|key=value" as keys of the section.
Keys Parse(const std::string& text) {
  Keys keys;
  std::istringstream in(text);
  for (std::string kv; std::getline(in, kv, '|');)
    keys[kv.substr(0, kv.find('='))] = kv.substr(kv.find('=') + 1);
  return keys;
}

// A complete, valid choice over Grid B~East (whose zone selects nothing
// itself): NAD 83 and NAVD 88 both sides, metres in, international feet and
// U.S. survey feet out; scale factor and lat/long ticked, convergence and
// geoid heights not; model GEOID09.
const Keys kValid = Parse(test::ReadFile(ZV_FIXTURES "/catalogs/form/valid-choice.txt"));

// The selections of a side's six lists, each followed by '|'.
std::string Selected(const ConversionForm& form, FormSide side) {
  std::string s;
  for (FormField f :
       {CoordinateSystem, Zone, HorizontalDatum, HorizontalUnits, VerticalDatum, VerticalUnits})
    s += form.list(side, f).selected + "|";
  return s;
}

class ConversionFormTest : public ::testing::Test {
 protected:
  ConversionFormTest() {
    // Two grid systems (Grid A~North listed on the input side only, Grid A~South
    // on the output side only, Grid B~East without datums or units) and five
    // datums (NGVD 29 hidden on the output side).
    app.copy(ZV_FIXTURES "/catalogs/form", {"zones.ini", "datums.ini"});
  }

  // The store with the valid choice, changed by `changes` ("key=value|...").
  MemorySettings store(const std::string& changes = "") {
    MemorySettings s;
    for (const auto& [key, value] : kValid) s.save(kConversionSection, key, value);
    for (const auto& [key, value] : Parse(changes)) s.save(kConversionSection, key, value);
    return s;
  }
  ConversionForm loaded(const std::string& changes = "",
                        const ConversionSettings* preset = nullptr) {
    ConversionForm form(app.path());
    form.load(store(changes), preset);
    return form;
  }

  test::TempDir app;
  ScriptedUi ui;
};

TEST_F(ConversionFormTest, ChoosingASystemRefillsTheListsOfItsSide) {
  ConversionForm fresh(app.path());
  fresh.load(MemorySettings{});
  EXPECT_EQ(fresh.list(Out, CoordinateSystem).items, (V{"Grid A", "Grid B", kGeo}));
  EXPECT_FALSE(fresh.geoid().enabled || fresh.list(In, GeoidModel).enabled);
  // The side, the system chosen and the zones, horizontal and vertical datums it lists.
  const std::tuple<FormSide, std::string, V, V, V> cases[] = {
      {In, "Grid A", {"North"}, {"NAD 27", "NAD 83"}, {"None", "NAVD 88", "NGVD 29"}},
      {Out, kGeo, {}, {"NAD 27", "NAD 83", "ITRF"}, {"None", "NAVD 88", "ITRF"}},
  };
  for (const auto& [side, system, zones, horizontalDatums, verticalDatums] : cases) {
    SCOPED_TRACE(system + (side == In ? " in" : " out"));
    const bool geo = system == kGeo;
    ConversionForm form = loaded();  // Grid B with every field chosen
    form.choose(side, CoordinateSystem, system);
    EXPECT_EQ(form.list(side, Zone).items, zones);
    EXPECT_EQ(form.list(side, Zone).enabled, !geo);
    EXPECT_EQ(form.list(side, HorizontalUnits).items.at(0), geo ? kFormatDMS : "Meters");
    EXPECT_EQ(form.list(side, HorizontalDatum).items, horizontalDatums);
    EXPECT_EQ(form.list(side, VerticalDatum).items, verticalDatums);
    EXPECT_EQ(Selected(form, side), system + "||||||");
    EXPECT_EQ(form.list(side == In ? Out : In, Zone).selected, "East");  // the other side kept
  }
}

TEST_F(ConversionFormTest, AZoneSelectsItsDatumsAndUnitsWhereItsSideOffersThem) {
  ConversionForm form = loaded();
  form.choose(In, CoordinateSystem, "Grid A");
  form.choose(In, Zone, "North");
  form.choose(Out, CoordinateSystem, "Grid A");
  form.choose(Out, Zone, "South");
  EXPECT_EQ(Selected(form, In), "Grid A|North|NAD 83|U.S. Survey Feet|NAVD 88|U.S. Survey Feet|");
  // NGVD 29 is not offered on the output side: nothing is selected there.
  EXPECT_EQ(Selected(form, Out), "Grid A|South|NAD 27|Meters||Meters|");
  form.choose(In, Zone, "South");  // not in the list: nothing changes
  EXPECT_EQ(Selected(form, In), "Grid A|North|NAD 83|U.S. Survey Feet|NAVD 88|U.S. Survey Feet|");
}

TEST_F(ConversionFormTest, OptionsFollowBothSystemsInEitherOrder) {
  // The systems in and out; scale factor and convergence, and lat/long, enabled.
  const std::tuple<std::string, std::string, bool, bool> cases[] = {
      {"Grid A", "Grid B", true, true},
      {"Grid A", kGeo, true, false},
      {kGeo, "Grid B", true, false},
      {kGeo, kGeo, false, false}};
  for (const auto& [in, out, scaleAndConvergence, latLong] : cases) {
    for (bool inputFirst : {true, false}) {
      SCOPED_TRACE(in + " to " + out + (inputFirst ? ", input first" : ", output first"));
      ConversionForm form = loaded();
      // Start from the opposite choices so that every rule has to act.
      form.choose(In, CoordinateSystem, in == kGeo ? "Grid A" : kGeo);
      form.choose(Out, CoordinateSystem, out == kGeo ? "Grid A" : kGeo);
      form.choose(inputFirst ? In : Out, CoordinateSystem, inputFirst ? in : out);
      form.choose(inputFirst ? Out : In, CoordinateSystem, inputFirst ? out : in);
      EXPECT_EQ(std::tuple(form.scaleFactor().enabled, form.convergence().enabled,
                           form.latLong().enabled),
                std::tuple(scaleAndConvergence, scaleAndConvergence, latLong));
    }
  }
  // A ticked box that is disabled does not count.
  ConversionForm form = loaded("Output Coordinate System=" + kGeo);
  EXPECT_TRUE(form.latLong().checked);
  EXPECT_FALSE(form.settings().OutputLatLong);
  EXPECT_TRUE(form.settings().OutputScaleFactor);
}

TEST_F(ConversionFormTest, InputVerticalDatumNoneHoldsTheVerticalOutputAndTheGeoid) {
  ConversionForm form = loaded("Geoid Heights=1");
  // Output vertical datum; enabled: it, the output vertical units, the geoid
  // box and model; the manual entry's height.
  const auto vertical = [&form] {
    const auto on = [](bool b) { return b ? "1" : "0"; };
    return form.list(Out, VerticalDatum).selected + " " +
           on(form.list(Out, VerticalDatum).enabled) + on(form.list(Out, VerticalUnits).enabled) +
           on(form.geoid().enabled) + on(form.list(In, GeoidModel).enabled) +
           on(form.manualEntrySetup().heightWanted);
  };
  EXPECT_EQ(vertical(), "NAVD 88 11111");
  form.setGeoid(false);
  EXPECT_FALSE(form.list(In, GeoidModel).enabled);
  form.setGeoid(true);

  form.choose(In, VerticalDatum, "None");
  EXPECT_EQ(vertical(), "None 00000");
  form.choose(Out, CoordinateSystem, kGeo);  // a new output system keeps "None"
  EXPECT_EQ(form.list(Out, VerticalDatum).selected, "None");
  const ConversionSettings s = form.settings();
  EXPECT_EQ(s.outputVerticalDatum + "|" + s.outputVerticalUnits + "|" + s.geoidModel,
            "None|Meters|");  // the input's units
  EXPECT_FALSE(s.OutputGeoid);
  // Also over a remembered output datum, loaded after the input's.
  EXPECT_EQ(loaded("Input Vertical Datum=None").settings().outputVerticalDatum, "None");

  form.choose(In, VerticalDatum, "NGVD 29");
  EXPECT_EQ(vertical().substr(5), "11111");
  EXPECT_EQ(form.settings().geoidModel, "GEOID09");
}

// Each row spoils the valid choice; the first refusal names its list and,
// unattended, the key to mend.
TEST_F(ConversionFormTest, OkChecksRunInOrderAndNameTheField) {
  const std::map<std::string, std::string> refusals = {
      {"Input Coordinate System",
       "Coordinate System Required: You must specify the input Coordinate System."},
      {"Input Horizontal Datum",
       "Horizontal Datum Requied: You must specify the input Horizonal Datum."},
      {"Input Horizontal Units",
       "Horizontal Units Required: You must specify the input Horizontal Units."},
      {"Input Vertical Units", "Vertical Units Required: You must specify the Vertical Units."},
      {"Output Coordinate System",
       "Coordinate System Required: You must specify the output Coordinate System."},
      {"Output Zone", "Zone Required: You must specify the output Zone."},
      {"Geoid Model",
       "Geoid Model Required: You must specfiy the Geoid Model to use in order to Compute Geoid "
       "Heights."}};
  // The changes and the key of the first refusal (empty: accepted).
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"Input Coordinate System=", "Input Coordinate System"},
      {"Input Zone=|Input Coordinate System=" + kGeo + "|Input Horizontal Units=" + kFormatDecimal,
       ""},
      {"Input Horizontal Datum=NGVD 29", "Input Horizontal Datum"},
      {"Input Vertical Units=", "Input Vertical Units"},
      {"Input Vertical Units=|Input Vertical Datum=None|Output Vertical Units=", ""},
      {"Input Horizontal Units=|Output Coordinate System=", "Input Horizontal Units"},
      {"Output Coordinate System=", "Output Coordinate System"},
      {"Output Zone=North", "Output Zone"},
      {"Geoid Heights=1|Geoid Model=GEOID12", "Geoid Model"},
      {"Geoid Heights=1|Geoid Model=|Input Vertical Datum=None", ""},
  };
  for (const auto& [changes, key] : cases) {
    SCOPED_TRACE(changes);
    const std::optional<FormRefusal> r = loaded(changes).validate();
    EXPECT_EQ(r ? r->title + ": " + r->text + " [" + ConversionKey(r->side, r->field) + "]" : "",
              key.empty() ? "" : refusals.at(key) + " [" + key + "]");
  }
  // Unattended, the same box names the key to mend.
  EXPECT_TRUE(SettingsFromStore(ui, app.path(), store(), nullptr, "'jobs.ini'"));
  EXPECT_FALSE(
      SettingsFromStore(ui, app.path(), store("Output Zone=North"), nullptr, "'jobs.ini'"));
  EXPECT_EQ(test::Take(ui), "E " + refusals.at("Output Zone") +
                                "\r\nKey \"Output Zone\" of section \"Coordinate Conversion\" in "
                                "'jobs.ini'.");
}

TEST_F(ConversionFormTest, RemembersEveryKeyAndLoadsItBack) {
  ConversionForm form = loaded();
  form.setConvergence(true);
  form.setLatLong(false);
  Keys expected = kValid;
  expected["Convergence Angle"] = "1";
  expected["Lat Long"] = "0";
  MemorySettings first, second;
  form.remember(first);
  ConversionForm again(app.path());  // loaded back, it remembers the same again
  again.load(first);
  again.remember(second);
  for (const MemorySettings* s : {&first, &second}) {
    for (const auto& [key, value] : expected)
      EXPECT_EQ(s->get(kConversionSection, key, "<missing>"), value) << key;
  }
}

TEST_F(ConversionFormTest, APresetTakesThePlaceOfTheRememberedInputSide) {
  ConversionSettings zoneOnly;
  zoneOnly.inputCoordinateSystem = "Grid A";
  zoneOnly.inputZone = "North";
  ConversionSettings withDatum = zoneOnly;
  withDatum.inputHorizontalDatum = "NAD 27";
  withDatum.inputVerticalUnits = "Meters";
  ConversionSettings unlisted = zoneOnly;
  unlisted.inputZone = "South";  // output-only zone
  const std::pair<ConversionSettings, std::string> cases[] = {
      {{}, "Grid B|East|NAD 83|Meters|NAVD 88|Meters|"},  // remembered
      {zoneOnly, "Grid A|North|NAD 83|U.S. Survey Feet|NAVD 88|U.S. Survey Feet|"},
      {withDatum, "Grid A|North|NAD 27|U.S. Survey Feet|NAVD 88|Meters|"},
      {unlisted, "Grid A||||||"},
  };
  for (const auto& [preset, input] : cases) {
    SCOPED_TRACE(input);
    const ConversionForm form = loaded("", &preset);
    EXPECT_EQ(Selected(form, In), input);
    EXPECT_EQ(form.settings().outputHorizontalUnits, "International Feet");  // remembered
  }
}

// (The other lists fail alike; the texts: CatalogStoreTest.)
TEST_F(ConversionFormTest, AListThatCannotBeFilledIsReportedWithItsFunction) {
  app.write("datums.ini", test::Ini("[NAD 83]|Type=Horizontal|Show In=yes"));
  EXPECT_FALSE(SettingsFromStore(ui, app.path(), store(), nullptr, "settings"));
  EXPECT_EQ(ui.boxes.at(0).icon, Icon::Exclamation);
  EXPECT_TRUE(ui.onlyText().ends_with("Function: modMisc.LoadDatumList")) << ui.onlyText();
}

TEST(ManualEntryTest, ChecksRunInOrderWithBlanksAllowedInAngles) {
  const ManualEntrySetup geo{true, true, "Meters", "Orthometric", kFormatDMS, ""};
  const ManualEntrySetup plane{false, true, "Meters", "Orthometric", "", "Meters"};
  const ManualEntrySetup planeNoHeight{false, false, "Meters", "Orthometric", "", "Meters"};
  const auto g = [](std::string lat, std::string lon, std::string height = "") {
    return ManualEntryFields{"", lat, lon, "N", "W", "", "", height};
  };
  const auto p = [](std::string n, std::string e, std::string height = "") {
    return ManualEntryFields{"", "", "", "N", "W", n, e, height};
  };
  using enum ManualField;
  // The setup, the fields, the refusal's title (empty: accepted) and its field.
  const std::tuple<const ManualEntrySetup&, ManualEntryFields, std::string, ManualField> cases[] = {
      {geo, g("45 30 15.25", " 93  15 0 ", "12.5"), "", Latitude},
      {geo, g("", ""), "Latitude Required", Latitude},
      {geo, g("45 3O 15", "93"), "Invalid Latitude", Latitude},
      {geo, g("45", ""), "Longitude Required", Longitude},
      {geo, g("45", "93 15 OO"), "Invalid Longitude", Longitude},
      {plane, p("1000.5", "2000", " 12 "), "", Northing},
      {plane, p("", "2000"), "Northing Required", Northing},
      {plane, p("1 000", "2000"), "Invalid Northing", Northing},
      {plane, p("1000", "2e"), "Invalid Easting", Easting},
      {plane, p("1000", "2000", "tall"), "Invalid Height", Height},
      {planeNoHeight, p("1000", "2000", "tall"), "", Northing},
  };
  // "Invalid X": "X must be a numeric value."; "X Required": "You must enter a X."
  const auto text = [](const std::string& title) {
    return title.starts_with("Invalid ")
               ? title.substr(8) + " must be a numeric value."
               : std::string("You must enter a ").append(title, 0, title.find(' ')) + ".";
  };
  for (const auto& [setup, f, title, field] : cases) {
    SCOPED_TRACE(f.latitude + "|" + f.longitude + "|" + f.northing + "|" + f.easting + "|" +
                 f.height);
    const std::optional<ManualRefusal> r = ValidateManualEntry(setup, f);
    EXPECT_EQ(r ? r->title + ": " + r->text : "", title.empty() ? "" : title + ": " + text(title));
    EXPECT_EQ(r ? r->field : field, field);
  }
}

// A point as filled: name, hemispheres, grid position and heights, units,
// a kept field.
std::string Filled(const SurveyPoint& p) {
  std::ostringstream s;
  s << p.PointName << "|" << p.LatitudeHemisphere << p.LongitudeHemisphere << "|" << p.Northing
    << " " << p.Easting << " " << p.Elevation << " " << p.EllipsoidHeight << "|"
    << p.HorizontalUnits << "|" << p.VerticalUnits << "|" << p.RecordCode;
  return s.str();
}

// Rows that fail show their box and keep the dialog open.
TEST(ManualEntryTest, FillsTheResetPointInTheConfiguredFormat) {
  const std::string dms = kFormatDMS;
  // The format, latitude, longitude and height type; the heights (elevation,
  // ellipsoid), or the box and the angle not read.
  const std::tuple<std::string, std::string, std::string, std::string, std::string> cases[] = {
      {dms, " 45  30 15.25", "93 15 00 ", "Orthometric", "101.5 -99999"},
      {kFormatPacked, "45.30 1525", "93.15", "Ellipsoid", "-99999 101.5"},
      {dms, "45 60 00", "93", "Ellipsoid", "Invalid Angle [latitude]"},
      {"DDD", "45", "93", "Ellipsoid", "Invalid Angular Format [latitude]"},
  };
  for (const auto& [format, latitude, longitude, heightType, result] : cases) {
    SCOPED_TRACE(format + " " + latitude);
    ScriptedUi ui;
    const ManualEntryFields f{" CP 7 ", latitude, longitude, "S", "E", "", "", "101.5"};
    SurveyPoint point;
    point.Northing = 5;  // an earlier run's value
    point.RecordCode = "RC";
    if (!FillManualPoint(ui, {true, true, "U.S. Survey Feet", heightType, format, ""}, f, point)) {
      EXPECT_EQ(
          ui.boxes.at(0).title + (point.Latitude == kNoValue ? " [latitude]" : " [longitude]"),
          result);
      continue;
    }
    EXPECT_EQ(test::Boxes(ui), "");
    EXPECT_NEAR(point.Latitude, (45 + 30.0 / 60 + 15.25 / 3600) * kDegreesToRadians, 1e-12);
    EXPECT_NEAR(point.Longitude, (93 + 15.0 / 60) * kDegreesToRadians, 1e-12);
    EXPECT_EQ(Filled(point),
              "CP 7|SE|-99999 -99999 " + result + "|" + format + "|U.S. Survey Feet|RC");
  }

  ScriptedUi ui;
  const ManualEntryFields f{"", "", "", "N", "W", "1000.25", " 2000 ", "ignored"};
  SurveyPoint point;
  ASSERT_TRUE(FillManualPoint(ui, {false, false, "Meters", "Orthometric", "", "International Feet"},
                              f, point));
  // No height wanted; the name and hemispheres stay as a new point's.
  EXPECT_EQ(Filled(point), "|NW|1000.25 2000 -99999 -99999|International Feet|Meters|");
}

// The OK flow over the shipped catalogs: a typed point from geographic
// coordinates into a zone, without any NGS program.
class AcceptConversionTest : public ::testing::Test {
 protected:
  AcceptConversionTest() {
    test::InstallCatalogs(app.path());
    for (const auto& [key, value] :
         Parse("Input Coordinate System=" + kGeo +
               "|Input Horizontal Datum=NAD 83|Input Horizontal Units=DDD MM SS.ssss|"
               "Input Vertical Datum=NAVD 88|Input Vertical Units=Meters|"
               "Output Coordinate System=State Plane 1983|Output Zone=Alabama East 0101|"
               "Output Vertical Units=U.S. Survey Feet|Scale Factor=1"))
      remembered.save(kConversionSection, key, value);
  }

  // The form as loaded; `outputDatum` replaces the zone's horizontal datum.
  ConversionForm form(const std::string& outputDatum = "") {
    ConversionForm f(app.path());
    f.load(remembered);
    if (!outputDatum.empty()) f.choose(Out, HorizontalDatum, outputDatum);
    EXPECT_FALSE(f.validate());
    return f;
  }

  test::TempDir app;
  ScriptedUi ui;
  MemorySettings remembered, saved;
  ConversionState state;
  std::vector<ManualEntrySetup> asked;
  std::vector<std::string> shown;
  ConversionDialogs dialogs{[this](const ManualEntrySetup& setup, SurveyPoint& point) {
                              asked.push_back(setup);
                              return FillManualPoint(
                                  ui, setup,
                                  {"P1", "32 30 00", "86 00 00", "N", "W", "", "", "100"}, point);
                            },
                            [this](const std::string& report) { shown.push_back(report); }};
};

TEST_F(AcceptConversionTest, ASinglePointIsEnteredConvertedAndItsReportShown) {
  state.singlePoint = true;
  state.points.assign(3, SurveyPoint{});  // only the typed point is converted
  ASSERT_TRUE(AcceptConversion(ui, app.path(), form(), state, saved, dialogs));
  EXPECT_EQ(test::Boxes(ui), "");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].heightType + "|" + asked[0].angleFormat, "Orthometric|DDD MM SS.ssss");
  ASSERT_EQ(state.points.size(), 1u);
  EXPECT_NEAR(state.points[0].Elevation, 100 / 0.3048006096012192, 1e-9);
  ASSERT_EQ(shown, V{state.report});
  EXPECT_TRUE(state.accepted);
  EXPECT_EQ(saved.get(kConversionSection, "Output Zone", ""), "Alabama East 0101");
}

// Here NADCON, which the shift to NAD 27 needs, is not installed.
TEST_F(AcceptConversionTest, AFailedRunConvertsNothingAndRemembersNothing) {
  state.singlePoint = true;
  state.accepted = true;  // an earlier run's flag
  EXPECT_FALSE(AcceptConversion(ui, app.path(), form("NAD 27"), state, saved, dialogs));
  EXPECT_FALSE(state.accepted);
  EXPECT_EQ(ui.boxes.at(0).title, "NADCON Error");
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(saved.get(kConversionSection, "Output Zone", "<none>"), "<none>");
}

}  // namespace
}  // namespace zv
