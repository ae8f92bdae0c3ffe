// The user format dialogs' rules without widgets, the unattended choice of
// format and reference, and user-defined files through both dispatchers.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/AppContext.h"
#include "app/Dispatcher.h"
#include "geodesy/Angles.h"
#include "geodesy/NgsTestSupport.h"
#include "platform/ScriptedUi.h"
#include "platform/Strings.h"
#include "support/Boxes.h"
#include "support/TempDir.h"
#include "survey/SurveyFiles.h"
#include "userformats/FlexForm.h"
#include "userformats/FlexUnattended.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using namespace test;

// An application folder with the shipped catalogs, user formats and samples.
class FlexFixture : public ::testing::Test {
 protected:
  // Builds a throwaway application folder: the shipped catalogs, copies of flexin.ini and
  // flexout.ini, and the samples. Tests that save, edit or delete formats change only these copies
  // under ZV_APP_DIR's layout.
  FlexFixture() {
    test::InstallCatalogs(app.path());
    for (const char* name : {"flexin.ini", "flexout.ini"})
      fs::copy_file(std::string(ZV_APP_DIR) + "/" + name, app.file(name));
    fs::copy(std::string(ZV_APP_DIR) + "/samples", app.file("samples"));
  }
  // Path of a sample inside the temporary copy, not the source tree.
  std::string sample(const std::string& name) const { return app.file("samples/" + name); }
  test::TempDir app;
  // Records each message box for Take and Boxes, and hands out the scripted answers set in
  // ui.answers.
  ScriptedUi ui;
  // Remembered values kept in memory, keyed by section and name such as "FlexIn"/"Format".
  MemorySettings settings;
};

// Flattens the grid to "name=order/decimals;" per row, so "Northing=2/3;" is column 2 with 3
// decimals and an empty cell leaves nothing beside its separator.
std::string Rows(const FlexForm& form) {
  std::string all;
  for (const FlexRow& r : form.rows()) all += r.name + "=" + r.order + "/" + r.decimals + ";";
  return all;
}

class FlexFormTest : public FlexFixture {
 protected:
  // Both forms share the fixture's ui and application folder, so their boxes land in one list.
  FlexForm in{FlexDirection::In, ui, app.path()};
  FlexForm out{FlexDirection::Out, ui, app.path()};
};

TEST_F(FlexFormTest, LoadingAFormatShowsItAloneAndUnchanged) {
  in.open();
  EXPECT_FALSE(in.columnsEnabled());
  // A fixed-width format, so the order cells hold start positions (1, 11, 25, 39, 49) and the
  // heading reads "Column Position"; delimited formats show "Column Order".
  in.loadFormat("PNEZD Fixed", settings);
  EXPECT_EQ(Rows(in),
            "Point ID=1/;Northing=11/;Easting=25/;Orthometric Height=39/;Feature Code=49/;");
  EXPECT_EQ(in.gridHeading(), "Column Position");
  EXPECT_EQ(in.projectHeaderPrefix + "|" + in.ignorePrefix, "PRJ|#");
  EXPECT_TRUE(in.columnsEnabled());
  // Loading alone does not count as a change, so accept would not ask to save it.
  EXPECT_FALSE(in.changed());
  // A second format replaces the first one's columns and order cells.
  in.loadFormat("Geographic PLLHD", settings);
  EXPECT_EQ(Rows(in), "Point ID=1/;Latitude=2/;Longitude=3/;Ellipsoid Height=4/;Feature Code=5/;");
  EXPECT_EQ(in.gridHeading(), "Column Order");

  out.open();
  out.loadFormat("PNEZD Comma", settings);
  EXPECT_EQ(Rows(out),
            "Point ID=1/;Northing=2/3;Easting=3/3;Orthometric Height=4/3;Feature Code=5/;");
  // to_string of the bool gives "1", joined to the header prefix "#".
  EXPECT_EQ(std::to_string(out.writeHeader) + out.headerPrefix, "1#");
}

TEST_F(FlexFormTest, ColumnsAndCellsFollowTheGridRules) {
  out.open();
  out.setDelimiter("Comma");
  // Choosing a delimiter alone marks the form changed.
  EXPECT_TRUE(out.changed());
  // Attribute may appear twice, but the second Northing adds no row: four rows, numbered 1 to 4 in
  // the order added.
  for (const char* name : {"Point ID", "Attribute", "Northing", "Attribute", "Northing"})
    out.addColumn(name);
  EXPECT_EQ(Rows(out), "Point ID=1/;Attribute=2/;Northing=3/;Attribute=4/;");
  out.removeColumn(0);  // the others keep their numbers
  EXPECT_EQ(Rows(out), "Attribute=2/;Northing=3/;Attribute=4/;");
  // Typed digits append to a cell: Northing's order 3 plus '7' gives 37, its decimals 3 plus
  // keypad '1' give 31. Backspace and Delete each empty a one-digit cell here.
  out.typeInCell(1, 1, CellKey::Digit, '7');
  out.typeInCell(1, 2, CellKey::Digit, '3');
  out.typeInCell(1, 2, CellKey::KeypadDigit, '1');
  out.typeInCell(0, 1, CellKey::Backspace);
  out.typeInCell(2, 1, CellKey::Delete);
  // None of these keys raises a message box.
  EXPECT_TRUE(Take(ui).empty());
  // Text columns take no decimals from the main keyboard; the keypad is not checked.
  out.typeInCell(0, 2, CellKey::Digit, '2');
  EXPECT_EQ(Take(ui),
            "I Decimal Places Not Applicable: Decimal Places not applicable to 'Attribute'.");
  // The same digit from the keypad is accepted, giving Attribute 2 decimals.
  out.typeInCell(0, 2, CellKey::KeypadDigit, '2');
  EXPECT_EQ(Rows(out), "Attribute=/2;Northing=37/31;Attribute=/;");

  // Fixed positions leave the new row's position for the user.
  in.open();
  // With fixed positions a new column gets no position; the user must type one.
  in.setDelimiter(kColumnSpecific);
  in.addColumn("Point ID");
  EXPECT_EQ(Rows(in), "Point ID=/;");
}

TEST_F(FlexFormTest, CoordinateTypeOffersItsColumnsAndTheRememberedReference) {
  settings.save("FlexIn", "Coordinate System", "State Plane 1983");
  settings.save("FlexIn", "Zone", "Wisconsin South 4803");
  settings.save("FlexIn", "Vertical Datum", "None");
  settings.save("FlexIn", "Latitude Direction", "S");
  in.open();
  // The list selections come from the values saved under "FlexIn" above.
  in.chooseCoordinateType(kPlane, settings);
  // Joins each list's selection in kFlexLists order, marking a disabled list "(off)".
  auto selected = [&] {
    std::string all;
    for (FlexList l : kFlexLists)
      all += in.list(l).selected + (in.list(l).enabled ? "" : "(off)") + "|";
    return all;
  };
  // The zone brings its datums and units; the remembered "None" overrides its datum.
  EXPECT_EQ(selected(),
            "State Plane 1983|Wisconsin South 4803|NAD 83|U.S. Survey Feet|None|U.S. Survey "
            "Feet(off)|(off)|(off)|");
  EXPECT_EQ(in.offeredColumns()[1], "Northing");
  in.chooseCoordinateType(kGeographic, settings);
  // Geographic turns the zone off, leaves datum and units unchosen, and only now uses the
  // remembered "S"; a plane system kept both directions off.
  EXPECT_EQ(selected(), "Geographic Coordinates|(off)|||None|(off)|S|W|");
  EXPECT_EQ(in.list(FlexList::HorizontalUnits).items, AngleFormatNames());
  EXPECT_EQ(in.offeredColumns()[1], "Latitude");
  // An ellipsoid vertical datum enables the vertical units that "None" had left off.
  in.choose(FlexList::VerticalDatum, "NAD 83 Ellipsoid");
  EXPECT_TRUE(in.list(FlexList::VerticalUnits).enabled);
}

TEST_F(FlexFormTest, OkChecksInOrderAndNamesTheControl) {
  in.open();
  // validate gives only the first refusal; its title gets "@row" when it points at a grid row.
  auto expect = [&](const std::string& title) {
    std::optional<FlexRefusal> r = in.validate();
    EXPECT_EQ(r ? r->title + (r->row >= 0 ? "@" + std::to_string(r->row) : "") : "pass", title);
  };
  expect("Delimiter Required");
  in.setDelimiter(kColumnSpecific);
  expect("Specify Coordiante Type");
  in.chooseCoordinateType(kGeographic, settings);
  expect("Specify Columns");
  in.addColumn("Point ID");
  in.addColumn("Latitude");
  // Row 0, Point ID, still has no position in the fixed layout.
  expect("Specify Column@0");
  in.typeInCell(0, 1, CellKey::Digit, '1');
  in.typeInCell(1, 1, CellKey::Digit, '9');
  in.choose(FlexList::LatitudeDirection, "N");
  in.choose(FlexList::LongitudeDirection, "W");
  expect("Specify Horizontal Datum");
  in.choose(FlexList::HorizontalDatum, "NAD 83");
  expect("Specify Horizontal Units");
  in.choose(FlexList::HorizontalUnits, kFormatDMS);
  expect("Specify Vertical Datum");
  // The vertical datum is the last check, so the form now passes.
  in.choose(FlexList::VerticalDatum, "None");  // disables the vertical units: none needed
  expect("pass");
}

TEST_F(FlexFormTest, OkAsksAboutChangesThenReadsAndRemembers) {
  WorkArea work;
  FlexRefusal focus;
  const std::string csv = sample("sample-pnezd.csv");
  settings.save("FlexIn", "Coordinate System", "State Plane 1983");
  settings.save("FlexIn", "Zone", "Wisconsin South 4803");
  in.open();
  in.loadFormat("PNEZD Comma", settings);
  in.addColumn("Attribute");
  // The edited columns stay, but the form has no name, so answering Yes to saving stops at the
  // name.
  in.newFormat();
  // Yes with no name: nothing read, the focus on the name.
  ui.answers = {Answer::Yes};
  // On refusal accept fills focus with the control to select.
  EXPECT_FALSE(in.accept(work, settings, csv, focus));
  EXPECT_EQ(Take(ui),
            "  Save Changes?: Changes have been made to the format. Do you wish to save them?\n"
            "I Format Name Required: A Name is required to save the format.  Please specify a "
            "format name.");
  EXPECT_EQ(focus.control, FlexControl::FormatName);
  // Cancel abandons the run: nothing is read into work.
  ui.answers = {Answer::Cancel};
  EXPECT_FALSE(in.accept(work, settings, csv, focus));
  EXPECT_TRUE(work.InputPoints.empty());
  // Saved under a new name and read (what is read and remembered:
  // FlexInFile, tests/scenarios/user-format.sh).
  in.setFormatName("With Notes");
  ui.answers = {Answer::Yes};
  // Yes with a name saves the format, then reads the CSV with it.
  ASSERT_TRUE(in.accept(work, settings, csv, focus)) << test::Boxes(ui);
  EXPECT_EQ(in.formats().back(), "With Notes");
  EXPECT_EQ(FlexStore::Input(app.path()).loadInput("With Notes").columns.back(), "Attribute");
  EXPECT_EQ(settings.get("FlexIn", "Format", ""), "With Notes");

  // A prefix edited alone is used without the question.
  ui.boxes.clear();
  in.loadFormat("PNEZD Comma", settings);
  // Editing a prefix is not a change, so no save question comes; the reading still fails with a
  // not-a-number message.
  in.ignorePrefix = "";
  EXPECT_FALSE(in.accept(work, settings, csv, focus));
  const std::string boxes = Take(ui);
  EXPECT_NE(boxes.find("is not a number."), std::string::npos) << boxes;
  EXPECT_EQ(boxes.find("Save Changes?"), std::string::npos) << boxes;

  // Delete asks first.
  in.setFormatName("With Notes");
  ui.answers = {Answer::No};
  // No keeps the format and returns false; Yes below removes it from the store and clears the
  // name.
  EXPECT_FALSE(in.deleteFormat());
  EXPECT_EQ(Take(ui),
            "  Delete Format?: Are you sure you want to permanently delete the 'With Notes' "
            "format?");
  ui.answers = {Answer::Yes};
  EXPECT_TRUE(in.deleteFormat());
  EXPECT_FALSE(FlexStore::Input(app.path()).hasFormat("With Notes"));
  EXPECT_EQ(in.formatName(), "");
}

// The unattended choice: the format named (else remembered), each reference
// value from the format's section, else (output) the points' header, else
// remembered.
TEST_F(FlexFixture, UnattendedChoicesComeFromTheFormatThenTheRememberedValues) {
  // The output store writes into the copied flexout.ini. Below, PNEZD Space loses its vertical
  // units and gets an unaccepted unit, and PNEZD Comma loses its horizontal units.
  const FlexStore store = FlexStore::Output(app.path());
  store.writeValue("PNEZD Space", "Vertical Units", "");
  store.writeValue("PNEZD Space", "Horizontal Units", "Feet");
  store.writeValue("PNEZD Comma", "Horizontal Units", "");
  // The zone and datums of the points' own header; the units of the format.
  FileHeader header;
  header.CoordinateSystem = "State Plane 1983";
  header.Zone = "Wisconsin Central 4802";
  header.VerticalDatum = "NAVD 88";
  header.HorizontalUnits = "Meters";
  // The header supplies the zone and vertical datum; the format's own units win over the header's
  // Meters.
  std::optional<FlexOutChoices> c =
      UnattendedFlexOutChoices(ui, app.path(), settings, "PNEZD Fixed", &header);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->formatName + "|" + c->zone + "|" + c->horizontalUnits + "|" + c->verticalDatum,
            "PNEZD Fixed|Wisconsin Central 4802|U.S. Survey Feet|NAVD 88");
  c = UnattendedFlexOutChoices(ui, app.path(), settings, "Geographic PLLHD", &header);
  ASSERT_TRUE(c);
  // A geographic format gives an empty zone whatever the header says.
  EXPECT_EQ(c->coordinateSystem + "|" + c->zone, "Geographic Coordinates|");
  settings.save("FlexOut", "Horizontal Units", "Meters");
  settings.save("FlexOut", "Format", "PNEZD Comma");
  // With no name and no header, the remembered format and the remembered Meters fill the gaps left
  // by PNEZD Comma.
  c = UnattendedFlexOutChoices(ui, app.path(), settings, "");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->formatName + "|" + c->horizontalUnits, "PNEZD Comma|Meters");
  EXPECT_TRUE(ui.boxes.empty());

  const std::string path = store.path();
  const std::pair<std::string, std::string> refused[] = {
      {"PNEZD Space",
       "E Invalid Horizontal Units: The Horizontal Units 'Feet' of the format 'PNEZD Space' of '" +
           path + "' must be 'Meters', 'U.S. Survey Feet' or 'International Feet'."},
      {"Nothing Like It", "E Format Not Found"},  // the text: FlexTest
  };
  for (const auto& [name, box] : refused) {
    EXPECT_FALSE(UnattendedFlexOutChoices(ui, app.path(), settings, name));
    // Only the start of each box is compared, as long as the expected text.
    EXPECT_EQ(Take(ui).substr(0, box.size()), box);
  }
  // With valid horizontal units, the blank vertical units are refused next, since nothing is
  // remembered under "FlexOut".
  store.writeValue("PNEZD Space", "Horizontal Units", "Meters");
  EXPECT_FALSE(UnattendedFlexOutChoices(ui, app.path(), settings, "PNEZD Space"));
  EXPECT_EQ(Take(ui),
            "E Specify Vertical Units: You must specify the Vertical Units.\r\nThe format "
            "'PNEZD Space' of '" +
                path +
                "' has no key \"Vertical Units\", and none is remembered under "
                "\"FlexOut\".");
}

// An unattended run must not open the window's dialog.
struct NoDialogs : EngineDialogs {
  // Each dialog declines; an unattended run that reaches the FlexIn dialog fails the test.
  bool coordinateConversion(AppContext&, ConversionState&, bool) override { return false; }
  bool enterPoint(const ManualEntrySetup&, SurveyPoint&) override { return false; }
  void showReport(const std::string&) override {}
  bool flexIn(AppContext&, const std::string& path) override {
    ADD_FAILURE() << "FlexIn dialog for " << path;
    return false;
  }
};

class FlexRunTest : public FlexFixture {
 protected:
  // ctx points at fixture members declared before it, so the settings and dialogs outlive every
  // use. UTIFiles supplies the translation definitions.
  FlexRunTest() : ctx(ui, app.path()) {
    ctx.settings = &settings;
    ctx.dialogs = &dialogs;
    fs::copy(std::string(ZV_APP_DIR) + "/UTIFiles", app.file("UTIFiles"));
  }
  bool translate(const std::string& definition, const std::string& in, const std::string& out,
                 const std::string& format = "") {
    // An empty format means none is named, leaving the choice to remembered settings.
    return Translate(ctx, {app.file("UTIFiles/" + definition + ".uti"), in, out, format});
  }
  NoDialogs dialogs;
  AppContext ctx;
};

// Every shipped format reads its sample into a control file, and writes a
// control file that reads back the same, point for point. (The window reads
// through the dialog: tests/scenarios/user-format.sh.)
TEST_F(FlexRunTest, UnattendedRunsUseTheNamedFormatBothWays) {
  const std::pair<std::string, std::string> formats[] = {
      {"PNEZD Comma", "sample-pnezd.csv"},
      {"PNEZD Space", "sample-pnezd.txt"},
      {"PNEZD Fixed", "sample-pnezd-fixed.txt"},
      {"Geographic PLLHD", "sample-geographic.csv"}};
  for (const auto& [format, file] : formats) {
    SCOPED_TRACE(format);
    const bool geographic = format == "Geographic PLLHD";
    const std::string ctl = app.file(format + ".ctl"), back = app.file(format + ".back");
    // Reads the sample into a control file, then writes that file back out in the same format.
    ASSERT_TRUE(translate("FLEX2CTL", sample(file), ctl, format)) << test::Boxes(ui);
    ASSERT_TRUE(translate("CTL2FLEX", ctl, back, format)) << test::Boxes(ui);
    EXPECT_TRUE(ui.boxes.empty()) << test::Boxes(ui);
    WorkArea first, second;
    ASSERT_TRUE(ReadControlFile(ui, first, ctl));
    // The written file is read again with the unattended choices, the path that needs no dialog.
    const std::optional<FlexInChoices> choices =
        UnattendedFlexInChoices(ui, app.path(), settings, format);
    ASSERT_TRUE(choices && FlexIn(ui, second, app.path(), back, *choices)) << test::Boxes(ui);
    EXPECT_EQ(first.InputHeader.Zone, geographic ? "" : "Wisconsin South 4803");
    ASSERT_EQ(first.InputPoints.size(), geographic ? 6u : 12u);
    ASSERT_EQ(second.InputPoints.size(), first.InputPoints.size());
    // Geographic values are degrees, hence 1e-9; plane values written with 3 decimals round by at
    // most 0.0005.
    const double tolerance = geographic ? 1e-9 : 0.0005;
    for (size_t i = 0; i < first.InputPoints.size(); ++i) {
      const SurveyPoint &a = first.InputPoints[i], &b = second.InputPoints[i];
      // (a fixed-position ID again with its blanks)
      EXPECT_EQ(a.PointName + "|" + a.FeatureCode,
                std::string(Trim(b.PointName)) + "|" + b.FeatureCode);
      // Adding the plane and geographic fields lets one expression compare whichever pair the
      // format fills.
      EXPECT_NEAR(a.Northing + a.Latitude, b.Northing + b.Latitude, tolerance) << i;
      EXPECT_NEAR(a.Easting + a.Longitude, b.Easting + b.Longitude, tolerance) << i;
      EXPECT_NEAR(a.Elevation + a.EllipsoidHeight, b.Elevation + b.EllipsoidHeight, 0.0005) << i;
    }
  }
  // The format last used in the window, when none is named; none at all is refused.
  settings.save("FlexIn", "Format", "PNEZD Comma");
  // No format is named, so the one remembered under "FlexIn" is used.
  EXPECT_TRUE(translate("FLEX2CTL", sample("sample-pnezd.csv"), app.file("last.ctl")));
  MemorySettings fresh;
  ctx.settings = &fresh;
  // Fresh settings remember no format, so the run is refused before any output file is made.
  EXPECT_FALSE(translate("CTL2FLEX", app.file("last.ctl"), app.file("none.csv")));
  EXPECT_EQ(ui.boxes.at(0).title, "Format Required");
  EXPECT_FALSE(fs::exists(app.file("none.csv")));
}

}  // namespace
}  // namespace zv
