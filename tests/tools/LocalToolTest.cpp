// Grid and local coordinates. The localization tool: its three modes and the
// height each point is taken at, the round trip grid -> local -> grid, its
// failures (a message and no output), and the Translate window's "Local.EXE"
// run through the built tool. The window's side: the header scan, the
// recorded grid reference, the choice of dialog, and the two dialogs' rules
// without widgets.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "app/AppContext.h"
#include "app/WindowRoutines.h"
#include "geodesy/NgsTestSupport.h"
#include "ngs/NgsGrids.h"
#include "pintrel/Localizer.h"
#include "platform/Numbers.h"
#include "platform/ScriptedUi.h"
#include "platform/TextIo.h"
#include "support/Boxes.h"
#include "support/TempDir.h"
#include "survey/SurveyTestSupport.h"
#include "tools/Localization.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using namespace test;

// The default application directory for run, holding the catalogs the tool reads.
const std::string kCatalogs = ZV_SOURCE_DIR "/appdata";
const std::string kSystem = "State Plane 1983";
const std::string kZone = "Wisconsin Central 4802";

// The factor at a position in metres; the zone is in U.S. survey feet.
double FactorAt(double northing, double easting, double h) {
  // Metres to U.S. survey feet, 3937/1200 feet per metre, so a northing of 75000 m is asked for at
  // 246062.5 ft.
  const double feet = 3937.0 / 1200.0;
  const auto f = local::FactorsAt(kCatalogs, kSystem, kZone, northing * feet, easting * feet, h);
  EXPECT_TRUE(f.has_value());
  // A missing result is already recorded as a test failure above; 0 only lets the caller go on.
  return f ? f->combined : 0.0;
}

// The value of the first line starting with prefix.
std::string After(const std::string& path, const std::string& prefix) {
  for (const std::string& line : SplitCrLf(ReadFile(path)))
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  return "<none>";
}

class LocalToolTest : public ::testing::Test {
 protected:
  // The message of a failed job; empty when it succeeded.
  std::string run(const std::vector<std::string>& job, const std::string& app = kCatalogs) {
    std::string error;
    const std::optional<local::LocalJob> parsed = local::ParseJob(job, error);
    return parsed ? local::RunJob(*parsed, app, report) : error;
  }
  double factorOf(const std::string& path) {
    // The prefix here has no trailing blank, so the value handed to ToNumber keeps the blank after
    // '='. A missing or unreadable factor gives 0.
    return ToNumber(After(path, "CM:COMB. FACTOR =")).value_or(0.0);
  }

  // dir must stay declared before the members that follow. They are initialised from it in
  // declaration order, and moving it later would use the folder before it exists.
  TempDir dir;
  // Three points of one zone in metres: an ellipsoid height, an elevation with
  // the file's geoid height, an elevation alone; and one without grid
  // coordinates.
  const std::string grid =
      dir.write("grid.ctl", ReadFile(ZV_FIXTURES "/control/localize_grid.CTL"));
  const std::string report = dir.file("LATLONG.OUT");
  // The tool writes the stem plus ".ctl", so this is the file each job produces from `stem`.
  const std::string out = dir.file("out.ctl");
  const std::string stem = dir.file("out");
};

TEST_F(LocalToolTest, EachModeFindsItsFactor) {
  // The expected factors of the three points at their grid positions and heights, used for the
  // means and single values checked below.
  const double f101 = FactorAt(75000, 600000, 266), f102 = FactorAt(76000, 650000, 276),
               f103 = FactorAt(74000, 550000, 305);
  // Mode 1 uses all points, and its factor is the mean of the three combined factors. The report
  // counts the points by the height source each one used.
  ASSERT_EQ(run({grid, stem, "1", ""}), "");
  EXPECT_NEAR(factorOf(out), (f101 + f102 + f103) / 3, 1e-10);
  const std::string all = ReadFile(report);
  for (const char* source :
       {"Points used: 3", "ellipsoid height: 1", "elevation + geoid height of the file: 1",
        "elevation (no geoid height): 1"})
    EXPECT_NE(all.find(source), std::string::npos) << source << "\n" << all;

  // The point is found by its number.
  fs::remove(report);
  // Mode 3 takes one point by number, and "0102" finds point 102. This mode writes the report
  // again.
  ASSERT_EQ(run({grid, stem, "3", "0102"}), "");
  EXPECT_NEAR(factorOf(out), f102, 1e-10);
  EXPECT_TRUE(fs::exists(report));

  fs::remove(report);
  // Mode 2 uses the factor as typed, writes it with ten decimals and writes no report.
  ASSERT_EQ(run({grid, stem, "2", "1.0002"}), "");
  EXPECT_EQ(After(out, "CM:COMB. FACTOR = "), "1.0002000000");
  EXPECT_EQ(After(out, "YC:"), "74985.0030");  // 75000 / 1.0002
  EXPECT_FALSE(fs::exists(report));
}

TEST_F(LocalToolTest, GeoidGridGivesTheHeightOfAnElevation) {
  TempDir app;
  InstallCatalogs(app.path());
  // A geoid grid whose every node holds -33.5. The third point's elevation of 305 is therefore
  // taken at an ellipsoid height of 271.5, and the report names the grid as the height source.
  SaveGeoidGrid(app.file("NGS/GEOID/g2009u05.bin"),
                MakeGeoidGrid(42, 266, 0.5, 9, 13, [](double, double) { return -33.5; }));
  ASSERT_EQ(run({grid, stem, "3", "103"}, app.path()), "");
  EXPECT_NEAR(factorOf(out), FactorAt(74000, 550000, 305 - 33.5), 1e-10);
  EXPECT_NE(ReadFile(report).find("elevation + geoid height of the grid (GEOID09): 1"),
            std::string::npos)
      << ReadFile(report);
}

TEST_F(LocalToolTest, GridToLocalToGridRestoresTheFile) {
  const std::string sample = kCatalogs + "/samples/sample.ctl";
  ASSERT_EQ(run({sample, dir.file("local"), "1", ""}), "");
  const std::string local = dir.file("local.ctl");
  // The local file's header, from its third through seventh lines: the system kept, the original
  // zone and datum kept as comments, the factor used, and the vertical datum.
  const std::vector<std::string> header = {
      "CS:State Plane 1983", "CM:ORIGINAL ZN:4802", "CM:ORIGINAL HD:NAD 83",
      std::string("CM:COMB. FACTOR = ").append(After(local, "CM:COMB. FACTOR = ")), "VD:NAVD 88"};
  const std::vector<std::string> lines = SplitCrLf(ReadFile(local));
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 7), header);

  // Back to grid: datum year 1983, zone code 4802 and the factor the local file recorded. Outside
  // the coordinate lines the result must match the original line for line.
  ASSERT_EQ(run({local, dir.file("back"), "1983", "4802", After(local, "CM:COMB. FACTOR =")}), "");
  const std::vector<std::string> original = SplitCrLf(ReadFile(sample)),
                                 back = SplitCrLf(ReadFile(dir.file("back.ctl")));
  ASSERT_EQ(back.size(), original.size());
  for (size_t i = 0; i < back.size(); ++i) {
    if (original[i].starts_with("YC:") || original[i].starts_with("XC:"))  // 0.1 mm in feet
      EXPECT_NEAR(std::stod(back[i].substr(3)), std::stod(original[i].substr(3)), 0.000328);
    else
      EXPECT_EQ(back[i], original[i]);
  }
}

TEST_F(LocalToolTest, FailuresLeaveAMessageAndNoOutput) {
  const std::string noDatum = dir.write("nodatum.ctl", CrLf({"AC:PR", "ZN:X", "AC:OS"}));
  const std::string nowhere = dir.write(
      "nowhere.ctl", CrLf({"AC:PR", "ZN:Nowhere", "HD:NAD 83", "AC:OS", "YC:1.0", "XC:2.0"}));
  const std::string badNumber = dir.write(
      "bad.ctl", CrLf({"AC:PR", "CM:COMB. FACTOR = 1.0001", "AC:OS", "YC:12a", "XC:2.0"}));
  // Each case is a job and a fragment of its message, and none may leave the output file behind.
  // The cases cover an unknown zone code, a factor of zero, a point missing from the file, a point
  // without grid coordinates, an unreadable file, a header without HD and ZN, a zone not in
  // zones.ini, a coordinate that is no number, and a job of only two lines.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{grid, stem, "1983", "9999", "1"},
       "The zone code 9999 is not a zone of State Plane 1983 in zones.ini."},
      {{grid, stem, "1927", "0101", "0"}, "The combined factor '0' is not a positive number."},
      {{grid, stem, "3", "999"}, "The point '999' is not in '" + grid + "'."},
      {{grid, stem, "3", "104"}, "The point '104' of '" + grid + "' has no grid coordinates"},
      {{dir.file("none.ctl"), stem, "1", ""},
       std::string("The file '").append(dir.file("none.ctl")) + "' can not be read."},
      {{noDatum, stem, "2", "1"}, "holds no grid coordinates: its header has no HD and ZN"},
      {{nowhere, stem, "1", ""}, "The zone 'Nowhere' of '" + nowhere + "' is not in zones.ini."},
      {{badNumber, stem, "1983", "0101", "1"}, "('YC:12a') does not hold a number."},
      {{grid, stem}, "The job file does not hold a localization job (2 lines)."},
  };
  for (const auto& [job, message] : cases) {
    // The second run only supplies the full message when the fragment is missing.
    EXPECT_NE(run(job).find(message), std::string::npos) << message << "\n" << run(job);
    EXPECT_FALSE(fs::exists(out)) << message;
  }
}

// Dialogs that press OK at once with a preset request.
struct OkDialogs : EngineDialogs {
  bool coordinateConversion(AppContext&, ConversionState&, bool) override { return false; }
  bool enterPoint(const ManualEntrySetup&, SurveyPoint&) override { return false; }
  void showReport(const std::string&) override {}
  bool gridToLocal(AppContext&, const std::string& in, const std::string& out,
                   const GridToLocalRunner& run) override {
    // Asks for the all-points grid-to-local run with no mode text.
    return run({in, out, 1, "", 0, 0});
  }
  bool localToGrid(AppContext&, const RecordedGridReference& recorded, const std::string& in,
                   const std::string& out, const LocalToGridRunner& run) override {
    // The recorded datum and factor are passed on, but the zone comes from the member. Its default
    // "9999" makes the local-to-grid run fail with the unknown-zone message.
    return run({in, out, recorded.horizontalDatum, zone, recorded.combinedFactor, 0, 0});
  }
  std::string zone = "9999";
};

TEST_F(LocalToolTest, WindowRunsTheBuiltToolAndShowsItsReportOrMessage) {
  ScriptedUi ui;
  AppContext ctx(ui, ZV_APP_DIR);
  OkDialogs dialogs;
  ctx.dialogs = &dialogs;
  // The routine is found by its tool name, and a null result would mean the window has no such
  // tool.
  const WindowRoutine* routine = FindWindowRoutine("Local.EXE");
  ASSERT_NE(routine, nullptr);
  const std::string local = dir.file("local.ctl"), back = dir.file("back.ctl");
  WindowRun toLocal{ctx, {grid, local, "", "", "", ""}, false, {}, {}};
  ASSERT_TRUE(routine->run(toLocal)) << Take(ui);
  EXPECT_EQ(After(local, "CM:ORIGINAL ZN:"), "4802");
  const std::string report = std::string(ZV_APP_DIR) + "/Pintrel/LATLONG.OUT";
  // A successful run shows the tool's report in a viewer, and the report file is removed
  // afterwards.
  EXPECT_EQ(ui.editors, std::vector<std::string>{"viewer: Out File (*.OUT): " + report});
  EXPECT_FALSE(fs::exists(report));

  // The tool's message instead of a completion; the empty output made for
  // the tool is gone again.
  WindowRun toGrid{ctx, {local, back, "", "", "", ""}, false, {}, {}};
  // A failed run shows the tool's message with the tool name as its title. It also removes the
  // output file made for the tool.
  EXPECT_FALSE(routine->run(toGrid));
  EXPECT_EQ(Take(ui),
            "E Local.EXE: The zone code 9999 is not a zone of State Plane 1983 in zones.ini.");
  EXPECT_FALSE(fs::exists(back));
}

TEST(LocalizationTest, HeaderScanStopsAtTheFirstPoint) {
  // Whether an HD and a ZN line were seen.
  const std::pair<std::pair<bool, bool>, std::vector<std::string>> cases[] = {
      {{true, true}, {"AC:PR", "CS:State Plane 1983", "ZN:Wisconsin Central 4802", "HD:NAD 83"}},
      {{true, false}, {"AC:PR", "HD:NAD 83", "AC:OS", "PN:1"}},
      // Lines after the first point are never examined.
      {{false, false}, {"AC:PR", "AC:OS", "HD:NAD 83", "ZN:X"}},
      // Only exactly "AC:PR" keeps the header open.
      {{false, false}, {"AC:PR ", "HD:NAD 83", "ZN:X"}},
      {{true, true}, {"PR:job", "ZN:X", "HD:NAD 27"}},
      {{false, false}, {}},
  };
  for (const auto& [seen, lines] : cases) {
    std::istringstream in(CrLf(lines));
    const HeaderScan scan = ScanHeader(in);
    EXPECT_EQ(std::pair(scan.horizontalDatum, scan.zone), seen) << CrLf(lines);
  }
}

TEST(LocalizationTest, RecordedGridReferenceTakesTheLastOfEachLine) {
  std::istringstream in(
      CrLf({"AC:PR", "CM:ORIGINAL HD:NAD 83", "CM:ORIGINAL HD:NAD 27", "CM:ORIGINAL ZN:4802",
            "CM:COMB. FACTOR =   0.99991234", "CM:other", "AC:OS", "CM:ORIGINAL ZN:0101"}));
  // Within the header the last of each recorded line wins, and the datum is given as its year:
  // "NAD 27" becomes "1927". The factor loses its leading blanks. The ZN comment after "AC:OS" is
  // outside the header and ignored.
  const RecordedGridReference r = ReadRecordedGridReference(in);
  EXPECT_EQ(r.horizontalDatum + "|" + r.zone + "|" + r.combinedFactor, "1927|4802|0.99991234");

  std::istringstream none(CrLf({"AC:PR", "UL:F", "AC:OS"}));
  const RecordedGridReference empty = ReadRecordedGridReference(none);
  // Without recorded lines all three fields are empty.
  EXPECT_EQ(empty.horizontalDatum + empty.zone + empty.combinedFactor, "");
}

TEST(LocalizationTest, LocalizeOpensTheDialogOfTheFilesDirection) {
  TempDir dir;
  ScriptedUi ui;
  std::string opened;
  // The first callback stands for the grid-to-local dialog and the second for the local-to-grid
  // one. Localize returns whichever one it opened returns.
  const LocalizeDialogs dialogs{
      [&](const std::string& in, const std::string& out) {
        opened = "grid " + in + " " + out;
        return true;
      },
      [&](const RecordedGridReference& r, const std::string& in, const std::string&) {
        opened = "local " + in + " " + r.horizontalDatum;
        return false;
      }};
  const std::string grid = dir.write("g.ctl", CrLf({"AC:PR", "ZN:Z", "HD:NAD 83", "AC:OS"}));
  EXPECT_TRUE(Localize(ui, grid, "o.ctl", dialogs));
  EXPECT_EQ(opened, "grid " + grid + " o.ctl");
  // An HD line without a ZN line: local.
  const std::string local =
      dir.write("l.ctl", CrLf({"AC:PR", "HD:NAD 83", "CM:ORIGINAL HD:X 05", "AC:OS"}));
  // The recorded datum "X 05" reaches the dialog as "1905".
  EXPECT_FALSE(Localize(ui, local, "o.ctl", dialogs));
  EXPECT_EQ(opened, "local " + local + " 1905");
  EXPECT_TRUE(ui.boxes.empty());

  // A file that cannot be read opens no dialog, shows an error and returns false.
  EXPECT_FALSE(Localize(ui, dir.file("missing.ctl"), "o.ctl", dialogs));
  EXPECT_EQ(Take(ui), std::string("E VORN Zurevazidu: The file '").append(dir.file("missing.ctl")) +
                          "' can not be read.");
}

TEST(LocalizationTest, GridToLocalFormEnablesOneBoxAndChecksIt) {
  using Option = GridToLocalForm::Option;
  using Control = GridToLocalForm::Control;
  GridToLocalForm form;
  // Both text boxes start disabled. Choosing an option enables its box, and setText on a disabled
  // box is ignored.
  EXPECT_FALSE(form.box(Control::UserDefined).enabled);
  EXPECT_FALSE(form.box(Control::PointNumber).enabled);
  form.choose(Option::UserDefined);
  form.setText(Control::UserDefined, "0.9999");
  form.setText(Control::PointNumber, "12");  // disabled: ignored
  EXPECT_TRUE(form.box(Control::UserDefined).enabled);
  EXPECT_EQ(form.box(Control::PointNumber).text, "");
  form.choose(Option::PointNumber);
  // Choosing another option clears and disables the box of the one before.
  EXPECT_EQ(form.box(Control::UserDefined).text, "");
  EXPECT_FALSE(form.box(Control::UserDefined).enabled);

  ScriptedUi ui;
  std::vector<GridToLocalRequest> runs;
  bool succeed = true;
  const GridToLocalRunner run = [&](const GridToLocalRequest& r) {
    runs.push_back(r);
    return succeed;
  };
  Control refused = Control::UserDefined;
  form.setText(Control::PointNumber, "P12");
  // A point number must be a number, so "P12" is refused and focus goes to its box; "1,0002" is
  // refused the same way as a factor. No run happens on a refusal.
  EXPECT_EQ(form.ok(ui, "in", "out", 1, 2, run, refused), LocalOk::Refused);
  EXPECT_EQ(refused, Control::PointNumber);
  EXPECT_EQ(Take(ui), "E VORN Zurevazidu: The specified point number is not a valid number.");
  form.choose(Option::UserDefined);
  form.setText(Control::UserDefined, "1,0002");
  EXPECT_EQ(form.ok(ui, "in", "out", 1, 2, run, refused), LocalOk::Refused);
  EXPECT_EQ(refused, Control::UserDefined);
  EXPECT_EQ(Take(ui), "E VORN Zurevazidu: The specified combined factor is not a valid number.");
  EXPECT_TRUE(runs.empty());

  form.setText(Control::UserDefined, " 1.0002 ");
  EXPECT_EQ(form.ok(ui, "in", "out", 1, 2, run, refused), LocalOk::Done);
  EXPECT_EQ(Take(ui), "I VORN Zurevazidu: Translation Complete");
  ASSERT_EQ(runs.size(), 1u);
  // The request holds mode 2 with console position 1, 2, packed here as 212. The typed text goes
  // through untrimmed.
  EXPECT_EQ(runs[0].mode * 100 + runs[0].consoleLeft * 10 + runs[0].consoleTop, 212);
  EXPECT_EQ(runs[0].modeText, " 1.0002 ");
  // All points: no mode text whatever was typed before; a failed run shows
  // no completion.
  form.choose(Option::AllPoints);
  succeed = false;
  EXPECT_EQ(form.ok(ui, "in", "out", 0, 0, run, refused), LocalOk::Failed);
  // The all-points mode is 1 and carries no text. A failed run returns Failed and shows no box.
  EXPECT_EQ(std::to_string(runs.back().mode) + runs.back().modeText, "1");
  EXPECT_TRUE(ui.boxes.empty());
}

class LocalToGridFormTest : public ::testing::Test {
 protected:
  TempDir app;
  // A zones list with a comment line and two zones, read by load from the Pintrel folder of the
  // application directory.
  const std::string zones =
      app.write("Pintrel/zones.txt", CrLf({"# zones", "0401 California Zone 1", "4802 Wisconsin"}));
  LocalToGridForm form;
  ScriptedUi ui;
};

TEST_F(LocalToGridFormTest, LoadPresetsWhatTheFileRecorded) {
  // The year is matched against each datum item's number and the zone against the code that starts
  // an entry.
  form.load(app.path(), {"1927", "4802", "0.9998"});
  EXPECT_EQ(form.datums().items[form.datums().selected].second, 1927);
  EXPECT_EQ(form.zones().items[form.zones().selected].first, "4802 Wisconsin");
  EXPECT_EQ(form.factor(), "0.9998");
  // A year the list does not hold, a zone that is no number: nothing chosen.
  form.load(app.path(), {"1905", "Wisconsin Central 4802", ""});
  // A year the list lacks or a zone that is no code selects nothing, which shows as -1.
  EXPECT_EQ(form.datums().selected, -1);
  EXPECT_EQ(form.zones().selected, -1);
  EXPECT_EQ(form.factor(), "");
  // Enter in a list: the entry of the number typed, else no change.
  EXPECT_TRUE(form.zones().selectNumber("401"));
  EXPECT_FALSE(form.zones().selectNumber("4803"));
  EXPECT_EQ(form.zones().selected, 0);
}

TEST_F(LocalToGridFormTest, OkChecksInOrderThenRuns) {
  using Control = LocalToGridForm::Control;
  form.load(app.path(), {});
  std::vector<LocalToGridRequest> runs;
  const LocalToGridRunner run = [&](const LocalToGridRequest& r) {
    runs.push_back(r);
    return true;
  };
  struct Step {
    std::function<void()> change;
    const char* message;
    Control control;
  };
  // Each step changes one thing and then expects the next refusal in order: datum, zone, a factor
  // left empty by load({}), and then "x", which is no number. Each refusal names the control that
  // needs fixing.
  const Step steps[] = {
      {[] {}, "You must select a horizontal datum.", Control::HorizontalDatum},
      {[&] { form.datums().selectNumber("1983"); }, "You must select a zone.", Control::Zone},
      {[&] { form.zones().selectNumber("401"); }, "You must specify a combined factor.",
       Control::CombinedFactor},
      {[&] { form.factor().append("x"); },
       "You specified an invalid value for the combined factor.", Control::CombinedFactor},
  };
  for (const Step& s : steps) {
    s.change();
    Control refused = Control::HorizontalDatum;
    EXPECT_EQ(form.ok(ui, "in", "out", 0, 0, run, refused), LocalOk::Refused);
    EXPECT_EQ(Take(ui), std::string("E VORN Zurevazidu: ") + s.message);
    EXPECT_EQ(refused, s.control) << s.message;
  }
  form.factor().assign(std::string_view("0.99993"));
  Control refused = Control::HorizontalDatum;
  EXPECT_EQ(form.ok(ui, "in", "out", 0, 0, run, refused), LocalOk::Done);
  EXPECT_EQ(Take(ui), "I VORN Zurevazidu: Translation Complete.");
  ASSERT_EQ(runs.size(), 1u);
  // The request carries the datum year, the zone code as the list writes it with its leading zero,
  // and the factor as typed.
  EXPECT_EQ(runs[0].datumYear + "|" + runs[0].zoneCode + "|" + runs[0].factor, "1983|0401|0.99993");
}

}  // namespace
}  // namespace zv
