// User formats: the FlexIn reader, the FlexOut writer and their store.

#include <gtest/gtest.h>

#include <sstream>

#include "geodesy/Angles.h"
#include "platform/ScriptedUi.h"
#include "platform/TextIo.h"
#include "support/Boxes.h"
#include "support/TempDir.h"
#include "survey/SurveyTestSupport.h"
#include "userformats/FlexIn.h"
#include "userformats/FlexOut.h"
#include "userformats/FlexStore.h"

namespace zv {
namespace {

using namespace test;

// Builds a plane-coordinate input format. For column-specific formats, order holds each column's
// start position. header is the prefix that marks project-header lines and ignore the prefix of
// lines to skip.
FlexInFormat InFormat(const std::string& delimiter, const std::vector<std::string>& columns,
                      const std::vector<std::string>& order = {}, const std::string& header = "",
                      const std::string& ignore = "") {
  return {delimiter, kPlane, columns, order, header, ignore};
}

// Builds a geographic input format with no order, header or ignore prefix. The delimiter defaults
// to Comma.
FlexInFormat Geo(const std::vector<std::string>& columns, const std::string& delimiter = "Comma") {
  return {delimiter, kGeographic, columns, {}, "", ""};
}

// The result of one in-memory read: what the reader returned and the header and points it filled.
struct Read {
  bool ok = false;
  WorkArea work;  // the input side
};

// Runs the reader on text through a string stream named "in.txt", the name that refusal messages
// quote. Plane cases leave angleFormat at kMeters because they read no angles.
Read ReadText(ScriptedUi& ui, const FlexInFormat& format, const std::string& text,
              const std::string& angleFormat = kMeters) {
  std::istringstream in(text);
  Read r;
  r.ok = ReadFlexInStream(ui, in, "in.txt", format, angleFormat, r.work.InputHeader,
                          r.work.InputPoints);
  return r;
}

TEST(FlexInRead, FieldsFollowTheDelimiterAndColumns) {
  struct Case {
    FlexInFormat format;
    std::string text;
    std::string points;  // Describe()d
  };
  // In the first case, "12, 100.5,,200" gives Point ID 12, Northing 100.5 with its leading blank
  // dropped, an empty Feature Code and Easting 200. Describe prints that as "12 100.5,200,-" with
  // no fe= part.
  const std::vector<Case> cases = {
      // The order cells say nothing for a delimited format: field i is column i.
      {InFormat("Comma", {"Point ID", "Northing", "Feature Code", "Easting"}, {"4", "3", "2", "1"}),
       "12, 100.5,,200\n", "12 100.5,200,-\n"},
      // Runs of blanks are one delimiter; other text is the delimiter itself,
      // also longer than one character and compared with letter case.
      {InFormat("Space", {"Point ID", "Feature Code", "Geometry"}), "A  5\n", "A -,-,- gm=5\n"},
      {InFormat("::", {"Point ID", "Northing"}), "P1::10.5\r\n", "P1 10.5,-,-\n"},
      {InFormat("comma", {"Point ID", "Feature Code"}), "1,2comma3\n", "1,2 -,-,- fe=3\n"},
      // Attributes accumulate; a plane format reads no angles.
      {InFormat("Comma", {"Point ID", "Attribute", "Convergance Angle", "Attribute", "Unknown"}),
       "1,first,0.5,second,whatever\n", "1 -,-,- x=CM:first|CM:second\n"},
      // Trailing delimiters and blank fields lose nothing; a line of blanks
      // holds no point.
      {InFormat("Comma", {"Point ID", "Northing", "Orthometric Height"}),
       CrLf({"1,10,,,", "2, ,   ", "   "}), "1 10,-,-\n2 -,-,-\n"},
      // Column-specific text fields lose the blanks that pad them to their
      // width; a field may start beyond the end of its line.
      {InFormat(kColumnSpecific, {"Point ID", "Northing", "Feature Code"}, {"1", "11", "25"}),
       CrLf({"AB        1234.5", "CD        99.25         TREE"}),
       "AB 1234.5,-,-\nCD 99.25,-,- fe=TREE\n"},
      {InFormat(kColumnSpecific,
                {"Point ID", "Northing", "Easting", "Orthometric Height", "Feature Code"},
                {"1", "11", "25", "39", "49"}, "PRJ", "#"),
       ReadFile(ZV_FIXTURES "/flex/fixed-blank-fields.txt"),
       "BR-1 5012.25,7020.5,- fe=TREE\nBR-2 5013,7021.125,812.33\n"},
  };
  // Tracing the input text names the failing case among the many run in one test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ScriptedUi ui;
    Read r = ReadText(ui, c.format, c.text);
    ASSERT_TRUE(r.ok) << ui.onlyText();
    // A successful read must raise no message box at all, not even a warning.
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(Describe(r.work, false), c.points);
  }
}

// The PRJ lines go to the header even though the ignore prefix "P" also matches them. "PT,skipped"
// is dropped and the empty line holds no point. Both header lines are kept, in the order read.
TEST(FlexInRead, ProjectHeaderTestComesBeforeIgnore) {
  ScriptedUi ui;
  FlexInFormat f = InFormat("Comma", {"Point ID", "Northing"}, {}, "PRJ", "P");
  Read r = ReadText(ui, f, CrLf({"PRJ job 12", "PT,skipped", "", "1,10", "PRJ second", "2,20"}));
  EXPECT_EQ(Describe(r.work), "H hx=PRJ job 12|PRJ second\n1 10,-,-\n2 20,-,-\n");
}

// The angle formats themselves: AnglesParse.
TEST(FlexInRead, AnglesAreReadAndOneOutOfRangeIsReportedWithItsLine) {
  ScriptedUi ui;
  Read r = ReadText(ui, Geo({"Point ID", "Latitude", "Longitude", "Convergance Angle"}),
                    CrLf({"1,45 61 00,45 30 00,", "2,45 30 15.25,45 30 15.25,"}), kFormatDMS);
  // The first latitude is absent, the empty convergence fields too.
  EXPECT_EQ(Describe(r.work, false), "1 -,-,- ll=-/45.5\n2 -,-,- ll=45.50423611/45.50423611\n");
  EXPECT_EQ(Take(ui),
            "E Invalid Angle: Invalid Angle '45 61 00'. Minutes portion must be positive and not "
            "exceed 59.\r\nError on line 1.");
}

// Refusals come as one message and return nothing. Bad data lines name their
// line, counted over all lines of the file.
TEST(FlexInRead, RefusalsNameTheirCause) {
  const std::string bad = "Invalid User-Defined ASCII File";
  const std::string at3 = bad + " 'in.txt'.\r\nError on line 3.\r\n";
  const std::string position = "Invalid Column Position";
  auto line3 = [](const std::string& line) { return CrLf({"1", "", line, "9"}); };
  // Each case gives a format, the angle format, the text, and the title and text of the single
  // expected box. For example, "7,12,5" splits into 3 fields against 2 columns. "1e999" does not
  // parse as a number, while "1e60" parses but is out of range.
  const std::tuple<FlexInFormat, std::string, std::string, std::string, std::string> cases[] = {
      {InFormat("Comma", {"Point ID", "Northing"}), kMeters, line3("7,12,5"), bad,
       at3 + "The line has 3 fields but the format has 2 columns."},
      {InFormat("Comma", {"Point ID", "Scale Factor"}), kMeters, line3("7,1e999"), bad,
       at3 + "The Scale Factor '1e999' is not a number."},
      {InFormat("Comma", {"Point ID", "Height Error Estimate"}), kMeters, line3("7,1e60"), bad,
       at3 + "The Height Error Estimate '1e60' is out of range."},
      {Geo({"Point ID", "Longitude"}), kFormatPacked, line3("7,W45.30"), bad,
       at3 + "The Longitude 'W45.30' is not an angle in the DDD.MMSSssss format."},
      {InFormat("", {"Point ID"}), kMeters, "1,2\n", "Delimiter Required",
       "A Delimiter is required."},
      {InFormat("Comma", {}), kMeters, "1,2\n", "Specify Columns",
       "You must specify at least one column to import."},
      {InFormat(kColumnSpecific, {"Point ID", "Northing"}, {"1"}), kMeters, "1,2\n",
       "Specify Column", "You must specify the column for 'Northing'."},
      {InFormat(kColumnSpecific, {"Point ID", "Northing"}, {"0", "5"}), kMeters, "1,2\n", position,
       "The position '0' of the column 'Point ID' is not a whole number from 1 to 32767."},
      {InFormat(kColumnSpecific, {"Point ID", "Northing", "Easting"}, {"1", "12", "12"}), kMeters,
       "1,2\n", position,
       "The column positions must be ascending: 'Easting' at position 12 does not start after "
       "'Northing' at position 12."},
      {InFormat("Comma", {"Point ID"}, {}, "PRJ", "#"), kMeters,
       "PRJ only a header\r\n# a comment\r\n\r\n", "No Points Found",
       "No points were found in 'in.txt'.\r\nEvery line is empty, a project-header line or "
       "an ignored line."},
  };
  for (const auto& [format, angles, text, title, message] : cases) {
    ScriptedUi ui;
    Read r = ReadText(ui, format, text, angles);
    // One check covers both results: the read returns false and no point is kept, even from the
    // good lines around the bad one.
    EXPECT_FALSE(r.ok || !r.work.InputPoints.empty()) << message;
    EXPECT_EQ(Take(ui), "E " + title + ": " + message);
  }
}

// A State Plane 1983 zone on NAD 83 with heights in metres on NAVD 88.
FlexReference Reference(std::string zone, std::string horizontalUnits) {
  // Shared by the input and output fixtures, which vary only the zone and the horizontal units.
  return {.coordinateSystem = "State Plane 1983",
          .zone = std::move(zone),
          .horizontalDatum = "NAD 83",
          .horizontalUnits = std::move(horizontalUnits),
          .verticalDatum = "NAVD 88",
          .verticalUnits = kMeters};
}

// Gives each input test a temporary folder for files and the input store, a scripted UI that
// records boxes, and a work area that FlexIn fills.
class FlexInFile : public ::testing::Test {
 protected:
  FlexInChoices Choices(FlexInFormat format) {
    // Uses U.S. survey feet and the format name "Test". The format travels with the choices; the
    // failure test resets it to make FlexIn look the name up in the store.
    return {Reference("Wisconsin Central", kUsSurveyFeet), "Test", std::move(format)};
  }
  TempDir dir;
  ScriptedUi ui;
  WorkArea work;
};

TEST_F(FlexInFile, TheChoicesFillTheHeaderAndAreStampedOnThePoints) {
  std::string path = dir.write("pts.csv", CrLf({"PRJ Main St", "1,100,200,5"}));
  // Two chains already sit in the work area so the result can show the reader leaves them in
  // place.
  work.InputChains.resize(2);
  ASSERT_TRUE(
      FlexIn(ui, work, dir.path(), path,
             Choices(InFormat("Comma", {"Point ID", "Northing", "Easting", "Orthometric Height"},
                              {}, "PRJ"))));
  EXPECT_TRUE(ui.boxes.empty());
  // Without the units on the point a writer would convert from "" and lose every
  // value; chains are not the reader's.
  EXPECT_EQ(Describe(work),
            "H hx=PRJ Main St cs=State Plane 1983 zn=Wisconsin Central hd=NAD 83 vd=NAVD 88 "
            "u=U.S. Survey Feet/Meters\n1 100,200,5 u=U.S. Survey Feet/Meters\nchain closed\n"
            "chain closed\n");

  // Geographic points take the chosen directions: an east longitude must not
  // be taken for a west one.
  FlexInChoices c = Choices(Geo({"Point ID", "Latitude", "Longitude"}, "Semicolon"));
  c.coordinateSystem = kGeographicCoordinates;
  c.horizontalUnits = kFormatPacked;
  c.latitudeDirection = "S";
  c.longitudeDirection = "E";
  // In packed DDD.MMSSssss, 43.0415 is 43°04'15" = 43.07083333 and 89.2412 is 89°24'12" =
  // 89.40333333. The east longitude keeps its sign and the directions show as hem=SE. Only the new
  // point is listed, so this read replaced the points of the first file.
  ASSERT_TRUE(FlexIn(ui, work, dir.path(), dir.write("geo.txt", "1;43.0415;89.2412\n"), c));
  EXPECT_EQ(Describe(work, false),
            "1 -,-,- ll=43.07083333/89.40333333 hem=SE u=DDD.MMSSssss/Meters\n"
            "chain closed\nchain closed\n");
}

// An unknown stored format (a stored one is read: FlexRunTest), a missing
// file, a bad line.
TEST_F(FlexInFile, FailuresLeaveTheWorkAreaAlone) {
  // Three placeholder points and a marked zone let the final checks show that no failing call
  // touched the work area.
  work.InputPoints.resize(3);
  work.InputHeader.Zone = "kept";
  FlexInChoices gone = Choices({});
  // With the format reset, FlexIn has to find "Gone" in the input store under dir and reports
  // where it looked.
  gone.format.reset();
  gone.formatName = "Gone";
  EXPECT_FALSE(FlexIn(ui, work, dir.path(), dir.file("nope.csv"), gone));
  EXPECT_EQ(Take(ui), "E Format Not Found: The format 'Gone' can not be found in '" +
                          FlexStore::Input(dir.path()).path() + "'.");
  // A missing file and a file whose line has two fields for one column must both fail.
  for (const std::string& path : {dir.file("nope.csv"), dir.write("bad.csv", "1,2\n")})
    EXPECT_FALSE(FlexIn(ui, work, dir.path(), path, Choices(InFormat("Comma", {"Point ID"}))));
  // Only the first box is checked here; it comes from the missing file.
  EXPECT_EQ(ui.boxes.at(0).title, "File Not Found");  // the text: SurveyReaders
  EXPECT_EQ(work.InputPoints.size(), 3u);
  EXPECT_EQ(work.InputHeader.Zone, "kept");
}

// Builds a plane output format without a header block or header prefix. decimals gives each
// column's decimal places, empty for the column default.
FlexOutFormat OutFormat(const std::string& delimiter, const std::vector<std::string>& columns,
                        const std::vector<std::string>& order,
                        const std::vector<std::string>& decimals = {}) {
  return {delimiter, kPlane, columns, order, decimals, false, ""};
}

// A point with only a northing; its easting and height are kNoValue.
SurveyPoint Point(const std::string& name, double northing) {
  return test::Point(name, northing, kNoValue, kNoValue);
}

class FlexOutTest : public ::testing::Test {
 protected:
  FlexOutChoices Choices(FlexOutFormat format) {
    // Fixes the time stamp so the dates in a written header do not change between runs.
    return {Reference("Wisconsin South", kMeters), "Test", std::move(format),
            std::tm{9, 4, 7, 5, 2, 124, 0, 0, 0, 0, nullptr}};  // 03/05/2024 7:04:09
  }
  // Writes and returns the file's text.
  std::string Write(const FlexOutChoices& c) {
    // On failure the recorded UI text shows why nothing was written.
    EXPECT_TRUE(FlexOut(ui, work, dir.path(), out, c)) << ui.onlyText();
    return ReadFile(out);
  }
  TempDir dir;
  std::string out = dir.file("out.txt");
  ScriptedUi ui;
  WorkArea work;
};

// Columns sorted by order (equal numbers keep the grid order), number
// formats, text columns on one line, fixed positions padded and cut; the
// warnings come after a complete write.
TEST_F(FlexOutTest, WrittenLinesAndWarnings) {
  SurveyPoint tree = Point("1", 5);
  tree.DescriptionLines = "PD:OAK\r\nPD:24 IN";
  tree.ExtraLines = "CM:a";
  tree.FeatureCode = "OAK TREE";
  // Replaces the output points, writes, and compares the file with the lines joined by CR LF. Any
  // warning must arrive as one Check Output File box after the write, never in place of it.
  auto expect = [&](std::vector<SurveyPoint> points, const FlexOutFormat& format,
                    const std::vector<std::string>& lines, const std::string& warning) {
    SCOPED_TRACE(lines[0]);
    work.OutputPoints = std::move(points);
    EXPECT_EQ(Write(Choices(format)), CrLf(lines));
    EXPECT_EQ(Take(ui), warning.empty() ? ""
                                        : "E Check Output File: The file '" + out +
                                              "' was written, but:\r\n" + warning);
  };
  // Order 2,1 puts Northing first, and 3 decimal places turn 10.25 into 10.250 ahead of the ID 7.
  expect({Point("7", 10.25)}, OutFormat("Comma", {"Point ID", "Northing"}, {"2", "1"}, {"", "3"}),
         {"10.250,7"}, "");
  // Point ID has order 1, and Northing and Geometry share order 2, so they stay in grid order.
  // Northing with no decimal places rounds 10.25 to 10. The " | " delimiter is written exactly as
  // given.
  expect({Point("7", 10.25)},
         OutFormat(" | ", {"Northing", "Point ID", "Geometry"}, {"2", "1", "2"}), {"7 | 10 | P"},
         "");
  // The same value goes through 2, 1 and no decimal places: 1234.5 becomes 1234.50, 1234.5 and
  // 1234. kNoValue prints as -99999 with the same decimals, and 0.04 at one place gives 0.0.
  expect({Point("a", 0.5), Point("b", -12.34), Point("c", 1234.5), Point("d", kNoValue),
          Point("e", 0.04)},
         OutFormat("Comma", {"Northing", "Northing", "Northing"}, {"1", "2", "3"}, {"2", "1", ""}),
         {"0.50,0.5,0", "-12.34,-12.3,-12", "1234.50,1234.5,1234", "-99999.00,-99999.0,-99999",
          "0.04,0.0,0"},
         "");
  // The two description lines are joined with two blanks in place of their CR LF, so the record
  // stays on one output line.
  expect({tree},
         OutFormat(";", {"Point Description", "Attribute", "Feature Code"}, {"1", "2", "3"}),
         {"PD:OAK  PD:24 IN;CM:a;OAK TREE"}, "");
  expect({Point("ABCDEFGH", 12.5), Point("AB", 3)},
         OutFormat(kColumnSpecific, {"Northing", "Point ID"}, {"6", "1"}, {"1", ""}),
         {"ABCDE12.5", "AB   3.0"},
         "1 field(s) were cut short by the next column's position (first on line 1, column "
         "'Point ID').");
  expect({Point("0", 1), tree}, OutFormat("Space", {"Point ID", "Feature Code"}, {"1", "2"}),
         {"0 ", "1 OAK TREE"},
         "1 field(s) contain the delimiter and will not read back as one field (first on line 2, "
         "column 'Feature Code').");
}

TEST_F(FlexOutTest, UnitsAndHemispheresAreConvertedOnceAndStoredBack) {
  // 1000 m is 1000 × 3937/1200 = 3280.8333 U.S. survey feet, and 2000 m is 6561.6667. 100 m is
  // 100/0.3048 = 328.084 international feet, and the 0.01 error becomes 0.0328. The scale factor
  // is not a length and passes through unchanged to 8 places.
  SurveyPoint p = test::Point("1", 1000, 2000, 100);
  p.NorthingError = 0.01f;
  p.ScaleFactor = 0.99996;
  work.OutputPoints = {p};
  FlexOutChoices c =
      Choices(OutFormat("Comma",
                        {"Northing", "Easting", "Orthometric Height", "Northing Error Estimate",
                         "Scale Factor", "Northing"},
                        {"1", "2", "3", "4", "5", "6"}, {"4", "4", "3", "4", "8", "4"}));
  c.horizontalUnits = kUsSurveyFeet;
  c.verticalUnits = kInternationalFeet;
  // The second Northing column must not convert the converted value again.
  EXPECT_EQ(Write(c), CrLf({"3280.8333,6561.6667,328.084,0.0328,0.99996000,3280.8333"}));
  // The converted values are written back into the output points.
  EXPECT_NEAR(work.OutputPoints[0].Northing, 3280.833333333, 1e-6);  // stored back
  EXPECT_NEAR(work.OutputPoints[0].Elevation, 328.0839895, 1e-9);
}

TEST_F(FlexOutTest, GeographicColumns) {
  SurveyPoint p = Point("G", kNoValue);
  p.Latitude = Dms(43, 4, 25.12345);
  p.Longitude = Dms(89, 23, 51.6);
  work.OutputPoints = {p};
  FlexOutChoices c =
      Choices(OutFormat("Comma", {"Point ID", "Latitude", "Longitude", "Convergance Angle"},
                        {"1", "2", "3", "4"}, {"", "5", "5", "1"}));
  c.horizontalUnits = kFormatDMS;
  c.longitudeDirection = "E";
  // For an east longitude, 360° less 89°23'51.6" is 270°36'08.4", written to 5 decimal seconds
  // like the latitude. The unset convergence comes out as -99999.
  EXPECT_EQ(Write(c), CrLf({"G,43 04 25.12345,270 36 08.40000,-99999"}));
  EXPECT_NEAR(work.OutputPoints[0].Longitude, kFullCircle - p.Longitude, 1e-12);

  // With linear horizontal units the angle columns are empty.
  work.OutputPoints = {p};
  // The points were reset just before, because the previous write stored the turned longitude back
  // into them.
  c.horizontalUnits = kMeters;
  EXPECT_EQ(Write(c), CrLf({"G,,,"}));
}

TEST_F(FlexOutTest, HeaderBlock) {
  work.OutputPoints = {Point("1", 5)};
  work.OutputHeader.HeaderExtraLines = "PRJ Main St\r\nPRJ phase 2";
  FlexOutFormat f = OutFormat("Comma", {"Point ID"}, {"1"});
  f.writeHeader = true;
  f.headerPrefix = "# ";
  FlexOutChoices c = Choices(f);
  c.verticalUnits = kUsSurveyFeet;
  // The version line, then fixtures/flex/header-plane.txt.
  const std::string vr = "VR:" + Version() + "\r\n";
  EXPECT_EQ(Write(c), "# " + vr + ReadFile(ZV_FIXTURES "/flex/header-plane.txt"));

  // Geographic, no vertical datum, no format name, no prefix.
  f.headerPrefix = "";
  // The choices are rebuilt so the U.S. survey feet vertical units of the first write do not carry
  // over.
  c = Choices(f);
  c.formatName = "";
  c.coordinateSystem = kGeographicCoordinates;
  c.horizontalUnits = kFormatDecimal;
  c.verticalDatum = "None";
  // Without project lines, the geographic header lists only what the choices give.
  work.OutputHeader.HeaderExtraLines.clear();
  EXPECT_EQ(Write(c), vr + ReadFile(ZV_FIXTURES "/flex/header-geographic.txt"));
}

TEST_F(FlexOutTest, RefusalsWriteNothing) {
  // Each case must refuse with a single box and write no file.
  const std::tuple<FlexOutFormat, std::string, std::string> cases[] = {
      // The checks shared with the reader (the others: FlexInRead.RefusalsNameTheirCause).
      {OutFormat("Comma", {"Point ID"}, {"x"}), "Invalid Column Position",
       "The position 'x' of the column 'Point ID' is not a whole number from 1 to 32767."},
      {OutFormat("Comma", {"Northing"}, {"1"}, {"16"}), "Invalid Decimal Places",
       "The decimal places '16' of the column 'Northing' are not a whole number from 0 to 15."},
  };
  work.OutputPoints = {Point("1", 5)};
  for (const auto& [format, title, text] : cases) {
    EXPECT_FALSE(FlexOut(ui, work, dir.path(), out, Choices(format)));
    EXPECT_EQ(Take(ui), "E " + title + ": " + text);
  }
  const FlexOutChoices ids = Choices(OutFormat("Comma", {"Point ID"}, {"1"}));
  // A path into a folder that does not exist fails, and the box names that path.
  std::string bad = dir.file("no-such-folder/out.txt");
  EXPECT_FALSE(FlexOut(ui, work, dir.path(), bad, ids));
  EXPECT_NE(Take(ui).find(bad), std::string::npos);
  work.OutputPoints.clear();
  // With no points the writer refuses before creating the file, as the last check confirms.
  EXPECT_FALSE(FlexOut(ui, work, dir.path(), out, ids));
  EXPECT_EQ(ui.onlyText(), "There are no points to write. The file '" + out + "' was not written.");
  EXPECT_FALSE(FileExists(out));
}

TEST(FlexStoreTest, SaveLoadAndDeleteOutputFormats) {
  TempDir dir;
  // An output store kept in the temporary folder, so saved formats go to a file there.
  FlexStore store = FlexStore::Output(dir.path());
  FlexOutFormat f =
      OutFormat("Tab", {"Point ID", "Latitude", "Longitude"}, {"1", "2", "3"}, {"", "5", "5"});
  f.coordinateType = kGeographic;
  f.writeHeader = true;
  f.headerPrefix = "#";
  ASSERT_TRUE(store.save("GNSS", f));
  FlexOutFormat other = f;
  other.writeHeader = false;
  // A second format that differs only in its header flag shows that the two sections are stored
  // apart.
  ASSERT_TRUE(store.save("Other", other));

  // Ties every stored field so one comparison checks the whole round trip.
  auto fields = [](const FlexOutFormat& x) {
    return std::tie(x.delimiter, x.coordinateType, x.columns, x.order, x.decimalPlaces,
                    x.writeHeader, x.headerPrefix);
  };
  const FlexOutFormat loaded = store.loadOutput("GNSS");
  EXPECT_EQ(fields(loaded), fields(f));
  EXPECT_FALSE(store.loadOutput("Other").writeHeader);
  // Decimal places are stored as one comma-separated list, with an empty entry for the ID column.
  EXPECT_NE(ReadFile(store.path()).find("Decimal Places=,5,5\r\n"), std::string::npos);

  // Deleting by "gnss" removes "GNSS", so format names match regardless of letter case.
  ASSERT_TRUE(store.deleteFormat("gnss"));
  EXPECT_EQ(store.listFormats(), (std::vector<std::string>{"Other"}));

  // Names that would not read back as the same section are refused.
  for (std::string bad : {"", " lead", "trail ", "a]b", "two\nlines"}) {
    EXPECT_FALSE(store.save(bad, f)) << bad;
  }
  EXPECT_EQ(store.listFormats(), (std::vector<std::string>{"Other"}));
}

// Sections and columns as stored: FlexFormTest reads the shipped ones.
TEST(FlexStoreTest, ValuesOtherThanTheStoredOnes) {
  TempDir dir;
  // The store file is written by hand with values the store itself would not write.
  dir.write(kFlexOutStoreName,
            CrLf({"[Office CSV]", "[A]", "Write Header=yes", "[B]", "Write Header=1"}));
  FlexStore store = FlexStore::Output(dir.path());
  // Section lookup ignores letter case, but a name must match a whole section name, not its start.
  EXPECT_TRUE(store.hasFormat("OFFICE CSV"));
  EXPECT_FALSE(store.hasFormat("Office"));
  // A Write Header other than 1 is off.
  const FlexOutFormat missing = store.loadOutput("missing");
  // A gives 0 because "yes" is not 1, and B gives 1. An unknown format loads with the header off
  // and no columns, hence "0100".
  EXPECT_EQ(std::to_string(store.loadOutput("A").writeHeader) +
                std::to_string(store.loadOutput("B").writeHeader) +
                std::to_string(missing.writeHeader) + std::to_string(missing.columns.size()),
            "0100");
  // Column names are spelt as stored, with letter case.
  EXPECT_FALSE(FlexColumnFromName("Convergence Angle") || FlexColumnFromName("point id"));
}

}  // namespace
}  // namespace zv
