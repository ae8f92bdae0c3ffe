// The readers of every survey format: one table of inputs and what they read
// as (or the message they give), and the cases a table row can not hold; the
// record and list views of the listings.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "platform/ScriptedUi.h"
#include "platform/TextIo.h"
#include "support/TempDir.h"
#include "survey/Listing.h"
#include "survey/SurveyTestSupport.h"
#include "survey/TaggedFile.h"

namespace zv {
namespace {

using namespace test;

struct ReadRow {
  const Format* format;
  std::string input;  // "@name": a fixture; "!": a missing file; else the text
  bool reads;
  // Reads: Describe() of the result, then "!title: text" per box shown; ""
  // for a fixture: the fixture's ".read" file. Fails: "title: text" of the
  // only box. '@' stands for the path.
  std::string want;
  Answer answer = Answer::Cancel;  // to a question
};

std::vector<ReadRow> ReadRows() {
  const std::string ctl =
      "Invalid VORN Control File: Invalid VORN Control File '@'.\r\nError on line ";
  const std::string pac =
      "Invalid VORN Points and Chains File: Invalid VORN Points and Chains File";
  const std::string srv = ": Invalid CAiCE SRV File '@.  An error occurred on line '";
  const std::string ngs = "Invalid NGS Data Sheet: Invalid NGS Data Sheet '@'.\r\nError on line ";
  std::string longFile = "AC:PR\r\nAC:OS\r\n";
  for (int i = 0; i < 40000; ++i) longFile += "CM:note\r\n";
  std::vector<ReadRow> rows = {
      // Control files.
      {&kCtl, "!", false, "File Not Found: The file '@' can not be found."},
      {&kCtl, "@control/computed_coordinates.CTL", false,
       ctl + "4.\r\nAn VORN Control File can not contain computed coordinates."},
      {&kCtl, "@control/blank_line.CTL", false,
       ctl + "3.\r\nAn VORN Control File can not contain blank lines."},
      {&kCtl, "@control/bad_easting.CTL", false, ctl + "5.\r\nEasting Coordinate must be numeric."},
      // Not trimmed: a blank and 8 digits are 9 characters.
      {&kCtl, "@control/long_point_name.CTL", false,
       ctl + "3.\r\nPoint Name can not exceeed 8 characters."},
      // Degrees too large for the angle routine.
      {&kCtl, "@control/angle_overflow.CTL", false, ctl + "4.\r\nLatitude must be numeric."},
      {&kCtl, longFile + "ZC:high\r\n", false,
       ctl + "40003.\r\nElevation Coordinate must be numeric."},
      {&kCtl, std::string("AC:PR\r\nPN:a\0b\r\n", 15), false,
       ctl + "2.\r\nAn VORN Control File can not contain binary data."},
      {&kCtl, "AC:PR\r\nAC:OS\r\nPN:1\r\nYC:12", true, "H\n1 12,-,- hc\n"},
      {&kCtl, "VD:NGVD29\r\nUL:x\r\n", true, "H vd=NGVD29\n -,-,-\n"},
      // Points and chains files.
      {&kPac, "@pac/control_coordinates.PAC", false,
       pac + " '@'.\r\nError on line 5.\r\nAn VORN Points and Chains File can not contain control "
             "coordinates."},
      {&kPac, "@pac/bad_latitude.PAC", false,
       pac + ": '@'\r\nError on Line: 4\r\nLatitude must be numeric."},
      {&kPac, "AC:PR\r\n\r\n", false,
       pac + " '@'.\r\nError on line 2.\r\nAn VORN Points and Chains File can not contain blank "
             "lines."},
      // An error estimate beyond single precision is refused, not overflowed.
      {&kPac, "SZ:1e39\r\n", false,
       pac + ": '@'\r\nError on Line: 1\r\nElevation Error Estimate must be numeric."},
      {&kPac, "YY: -12.5 \r\nSX:+0.01\r\n", true, "H\n -12.5,-,- s=-99999/0.01/-99999\n"},
      // Project files.
      {&kPrj, "@project/blank_line.PRJ", false,
       "Invalid VORN File: Invalid VORN File '@'.\r\nError on line 4.\r\nAn VORN Points and Chains "
       "File can not contain blank lines."},
      {&kPrj, "@project/bad_scale_factor.PRJ", false,
       "Invalid VORN File: Invalid VORN File: '@'\r\nError on Line: 4\r\nScale Factor must be "
       "numeric."},
      // SRV files.
      {&kSrv, "P 1.0 2.0 3.0 EP 1\r\n\r\nBEGIN\r\n", false,
       "Invalid Chain Name" + srv + "3.  A chain must have a name."},
      {&kSrv, "P 1.0 N 3.0 EP 1\r\n", false,
       "Invalid Northing" + srv + "1.  The northing coordinate must be numeric."},
      {&kSrv, "P 1.0 2.0\r\n", false,
       "Invalid Elevation" + srv + "1.  The elevation must be numeric."},
      {&kSrv, "P 1.0 2.0 3.0\r\n", false,
       "Invalid Feature Code" + srv + "1.  A feature code is required."},
      {&kSrv, "# x\r\nP 1.0 2.0 3.0 EP  desc\r\n", false,
       "Invalid Point ID" + srv + "2.  A point id is required."},
      {&kSrv, "P 1.0 2.0 3.0 EP 1\r\n" + std::string("\0\0\xff\xfe", 4), false,
       "Invalid Line" + srv + "2.  The line holds binary data."},
      // WSI files.
      {&kWsi, "@wsi/feet_units.wsi", false,
       "VORN Zurevazidu: Invalid WSI File.  Units must be metric."},
      {&kWsi,
       std::string("AC:PR\r\n\x7f"
                   "ELF\0\0\x02\r\n",
                   13),
       false, "VORN Zurevazidu: Invalid WSI File.  Line 2 holds binary data."},
      // NGS data sheets.
      {&kNgs, "!", false, "File Does Not Exist: The file '@' does not exist."},
      {&kNgs, "@ngs/bad_height.ds", false, ngs + "4.\r\nOrthometric Height must be numeric."},
      {&kNgs, "1        National Geodetic Survey,\r\n" + std::string("\x89PNG\0\x1a", 6) + "\r\n",
       false, ngs + "2.\r\nThe line holds binary data."},
      {&kNgs, "just some text\r\nwith no data sheet\r\n", false,
       "Invalid NGS Data Sheet: Invalid NGS Data Sheet '@'.\r\nThe file holds no data sheet."},
      // A datum conflict cancelled stores nothing.
      {&kNgs, "@ngs/two_datums.ds", false,
       "Horizontal Datum Conflict: A Horizontal Datum conflict exists in the file.  Point 'RT2202' "
       "does not match the Horizontal Datum of previous points in the file.  Click 'OK' to import "
       "using the previous points horizontal datum or click 'Cancel' to stop the import."},
  };
  // Every fixture with a ".read" file reads as that file says, a question
  // answered OK. What they hold: control/bad_angle_minutes (the angle
  // routine's message, the value absent), no_project_section (without AC:PR
  // the first AC line stores an empty first point), tags_before_first_point
  // (point tags before the first AC line belong to the first point, unknown
  // ones are header lines), project_prefix (two characters of the AC value
  // count), lowercase_units (unknown; the vertical unit copies the
  // horizontal); pac/point_after_chain (only EG ends a chain section),
  // chain_keeps_pending_point (AC:CH does not store the pending point),
  // stray_end_chain, chain_lines_outside_chain (they stay with the point);
  // srv/quirks (keywords in any case, words after the id are the
  // description, whole numbers are integer attributes, a chain's code letters
  // and attributes are the chain's), us_feet (a unit line applies to the
  // points after it); ngs/non_adjusted_height (no vertical datum known: the
  // GPS OBS height is left out, a VERTCON height kept with its source),
  // two_datums (accepted: the point that asked and later ones keep their
  // datum), accuracy_block (one-sigma metres), first_sheet_without_position
  // (no conflict), start_after_position (not taken as a height);
  // project/no_header (an empty point, then each point keeps its record code
  // although a project section follows it); srv/end_keywords (END in any
  // case, a stray END); wsi/no_rows (lines before a group's first row stay in
  // the header), truncated_row (a row keeps what its columns hold; short
  // lines are header lines).
  for (const Format* f : {&kCtl, &kPac, &kPrj, &kSrv, &kWsi, &kNgs}) {
    for (const auto& e : std::filesystem::directory_iterator(Fixture(f->folder))) {
      if (e.path().extension() == ".read")
        rows.push_back(
            {f, "@" + std::string(f->folder) + e.path().stem().string(), true, "", Answer::Ok});
    }
  }
  // Every numeric tag of a points and chains file, with values that are not numbers.
  for (std::string field :
       {"XXEasting Coordinate", "YYNorthing Coordinate", "ZZElevation Coordinate",
        "SXEasting Error Estimate", "SYNorthing Error Estimate", "SZElevation Error Estimate",
        "LTLatitude", "LGLongitude", "HEEllipsoid Height", "HGGeoid Height", "CAConvergance Angle",
        "SFScale Factor"}) {
    for (const char* value : {"", "1,5", "nan", "1e999"}) {
      rows.push_back(
          {&kPac, "AC:PD\r\n" + field.substr(0, 2) + ":" + value + "\r\n", false,
           pac + ": '@'\r\nError on Line: 2\r\n" + field.substr(2) + " must be numeric."});
    }
  }
  return rows;
}

TEST(SurveyReaders, ReadAsOrReportedWithTheirLine) {
  TempDir dir;
  for (const ReadRow& r : ReadRows()) {
    std::string path = r.input[0] == '@' ? Fixture(r.input.substr(1))
                       : r.input == "!"  ? dir.file("missing." + std::string(r.format->name))
                                         : dir.write("in." + std::string(r.format->name), r.input);
    SCOPED_TRACE(r.input.substr(0, 60));
    ScriptedUi ui;
    ui.answers.push_back(r.answer);
    WorkArea work;
    work.InputPoints.resize(3);
    work.InputHeader.Zone = "kept";
    EXPECT_EQ(r.format->read(ui, work, path), r.reads);
    std::string got = r.reads ? Describe(work) : "";
    for (const RecordedBox& b : ui.boxes) {
      EXPECT_TRUE(b.buttons != Buttons::Ok || b.icon == Icon::Exclamation) << b.title;
      got += (r.reads ? "!" : "") + b.title + ": " + b.text + (r.reads ? "\n" : "");
    }
    std::string want = r.want;
    if (r.reads && want.empty()) want = ReadFile(path + ".read");
    for (size_t at; (at = want.find('@')) != std::string::npos;) want.replace(at, 1, path);
    EXPECT_EQ(got, want);
    if (!r.reads) {
      EXPECT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(work.InputPoints.size(), 3u);  // a failed read leaves the work area alone
      EXPECT_EQ(work.InputHeader.Zone, "kept");
    }
  }
}

// A point stored at the next point's AC line used to take the units of a
// project section between them, and a control file dropped it altogether.
TEST(SurveyTaggedSections, ProjectSectionsEndThePointBeforeThem) {
  using ReadFn = bool (*)(Ui&, WorkArea&, std::istream&, const std::string&);
  // The record that opens a point, its northing, easting and elevation tags,
  // and whether a PD line of a project section goes to the next point.
  const std::tuple<ReadFn, std::string, std::string, bool> rows[] = {
      {ReadControlStream, "AC:OS", "YCXCZC", true},
      {ReadPointsChainsStream, "AC:PD", "YYXXZZ", false},
      {ReadProjectStream, "AC:SS", "YYXXZZ", false}};
  for (const auto& [read, open, t, pdToPoint] : rows) {
    const std::string y = t.substr(0, 2) + ":", x = t.substr(2, 2) + ":", z = t.substr(4) + ":";
    std::istringstream in(Ini("AC:PR|PD:job|UL:M|" + open + "|PN:A1|" + y + "100|" + x + "200|" +
                              z + "10|LT:45.3000|PD:first|AC:PR|UL:F|PD:note|" + open + "|PN:B1|" +
                              y + "300|AC:PR|" + open + "|PN:C1|" + y + "500"));
    SCOPED_TRACE(in.str());
    ScriptedUi ui;
    WorkArea work;
    ASSERT_TRUE(read(ui, work, in, "mem"));
    for (SurveyPoint& p : work.InputPoints) {  // they differ by format
      p.HorizontalIsControl = p.ElevationIsControl = false;
      p.RecordCode.clear();
    }
    const std::string feet = " u=U.S. Survey Feet/U.S. Survey Feet";
    EXPECT_EQ(Describe(work, false), "A1 100,200,10 ll=45.5/- u=Meters/Meters pd=" +
                                         std::string(pdToPoint ? "PD:job|PD:first" : "PD:first") +
                                         "\nB1 300,-,-" + feet + (pdToPoint ? " pd=PD:note" : "") +
                                         "\nC1 500,-,-" + feet + "\n");
    EXPECT_EQ(work.InputHeader.HeaderExtraLines, pdToPoint ? "" : "PD:job\r\nPD:note");
    EXPECT_TRUE(ui.boxes.empty());
  }
}

// Boxes shown, points and chains read.
TEST(SurveyReaders, SamplesInTheApplicationFolder) {
  for (const auto& [format, file, want] : {std::tuple(&kSrv, "sample.srv", "0 13 2"),
                                           {&kWsi, "sample.wsi", "0 12 0"},
                                           {&kNgs, "sample.ds", "0 12 0"}}) {
    ScriptedUi ui;
    WorkArea work;
    EXPECT_TRUE(format->read(ui, work, std::string(ZV_SOURCE_DIR) + "/appdata/samples/" + file));
    EXPECT_EQ(std::to_string(ui.boxes.size()) + " " + std::to_string(work.InputPoints.size()) +
                  " " + std::to_string(work.InputChains.size()),
              want)
        << file;
  }
}

TEST(SurveyReaders, ChainListDateAndRecordCodeCategory) {
  const char* old = std::getenv("TZ");
  std::string saved = old ? old : "";
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(ChainListDate(0), "01/01/1970 0:00:00");
  EXPECT_EQ(ChainListDate(1715072703), "05/07/2024 9:05:03");
  old ? setenv("TZ", saved.c_str(), 1) : unsetenv("TZ");
  tzset();
  // Only the first two characters count; letter case does.
  EXPECT_EQ(RecordCodeCategory("PN:1001"), "PointID");
  EXPECT_EQ(RecordCodeCategory("pn"), "");
  EXPECT_EQ(RecordCodeCategory("P"), "");
}

using Lines = std::vector<std::string>;

Lines FixtureLines(const std::string& name) {
  return SplitCrLf(ReadFile(Fixture("listing/" + name)));
}

// What the record view of each listing fixture is: its ".rec" file; a long
// list back in the list view: long_point_list.back.lst.
TEST(SurveyListing, RecordViewOfFixtures) {
  // Control records are separated by empty lines, other record codes not.
  EXPECT_EQ(ListToRecord(FixtureLines("control.lst")), FixtureLines("control.rec"));
  EXPECT_EQ(ListToRecord({"AC:OS", "PN:1", "AC:SS", "PN:2"}),
            Lines({"AC:OS  PN:1", "AC:SS  PN:2"}));
  // Long point lists wrap at commas below 80; back in the list view the
  // joined list is cut into PL lines below 78.
  Lines record = ListToRecord(FixtureLines("long_point_list.lst"));
  EXPECT_EQ(record, FixtureLines("long_point_list.rec"));
  EXPECT_EQ(RecordToList(record), FixtureLines("long_point_list.back.lst"));
}

TEST(SurveyListing, ValuesSurviveBothViews) {
  const Lines cases[] = {
      // A comma in an earlier item of the line is not a place to wrap the list.
      {"AC:CH", "CD:a,b", "PL:" + std::string(70, 'p') + ",1,2"},
      // A list without commas is left whole (and does not hang).
      {"AC:CH", "PL:" + std::string(100, 'q')},
      // Two blanks inside a value are not an item separator.
      {"AC:OS", "PD:Iron pin  found here", "FE:IP"},
      // A list ending in "," followed by a new chain record is not continued.
      {"AC:CH", "PL:1,2,3,", "AC:CH", "PL:4,5"},
      // Tags that are not two letters, colons inside values.
      {"AC:PR", "NOTE:a", "CP:05/07/2024 9:05:03"},
  };
  for (const Lines& list : cases) EXPECT_EQ(RecordToList(ListToRecord(list)), list) << list[1];
  EXPECT_EQ(ListToRecord(cases[0])[0], "AC:CH  CD:a,b");
  // Lines without a colon are dropped.
  EXPECT_EQ(ListToRecord({"AC:OS", "no colon here", "PN:1"}), Lines({"AC:OS  PN:1"}));
  EXPECT_EQ(RecordToList({"", "AC:OS  PN:1", "text"}), Lines({"AC:OS", "PN:1"}));
}

TEST(SurveyListing, FileForms) {
  test::TempDir dir;
  std::string error;
  ASSERT_TRUE(ConvertListToRecord(Fixture("listing/control.lst"), dir.file("c.rec"), error));
  ASSERT_TRUE(ConvertRecordToList(dir.file("c.rec"), dir.file("c.lst"), error));
  EXPECT_EQ(test::ReadFile(dir.file("c.lst")), test::ReadFile(Fixture("listing/control.lst")));
  EXPECT_FALSE(ConvertListToRecord(dir.file("none.lst"), dir.file("x.rec"), error));
  EXPECT_NE(error.find("none.lst"), std::string::npos);
  // A stop while reading leaves the other file as it was.
  struct Stop : RunProgress {
    void step(RunStage, std::uintmax_t, std::uintmax_t) override { throw RunCancelled{}; }
  } stop;
  EXPECT_THROW(ConvertRecordToList(dir.file("c.rec"), dir.file("c.lst"), error, &stop),
               RunCancelled);
  EXPECT_EQ(test::ReadFile(dir.file("c.lst")), test::ReadFile(Fixture("listing/control.lst")));
  EXPECT_EQ(ListingStem("/a/b.CTL.lst"), "/a/b.CTL");
  EXPECT_EQ(ListingStem("/a/b.CTL"), "/a/b.CTL");
}

}  // namespace
}  // namespace zv
