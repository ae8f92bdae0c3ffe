/*
 * Tests the plan model, which turns survey points and chains into drawable positions, then the
 * widget that paints the model and the window that opens it. Small helpers build grid points,
 * chains from their point-list lines, and headers, so each case sets only the fields the model
 * reads. The model tests cover scale-bar lengths, which points and chains survive, the geographic
 * axes, and the record spans read back from a file. The widget tests draw to an image and compare
 * pixels exactly with the point and chain colours. They then drive the window through clicks and
 * exports, with a scripted UI that supplies file names and records boxes.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QTest>
#include <cmath>
#include <numbers>
#include <sstream>

#include "editor/PlanView.h"
#include "editor/TextEditorWindow.h"
#include "platform/ScriptedUi.h"
#include "support/TempDir.h"
#include "survey/PlanModel.h"
#include "survey/SurveyFiles.h"

namespace zv {
namespace {

using test::CrLf;

// The drawing is expected to use exactly these colours for point symbols and chain lines. The
// pixel checks compare with them for equality, not closeness.
const QRgb kPoint = qRgb(200, 30, 30);
const QRgb kChain = qRgb(30, 90, 200);

// Sets only the name and the grid coordinates; every other field keeps its default.
SurveyPoint Grid(const std::string& name, double east, double north) {
  SurveyPoint p;
  p.PointName = name;
  p.Easting = east;
  p.Northing = north;
  return p;
}

// The lines are passed as the file holds them, with several PL lines joined by CR LF.
SurveyChain ListedChain(const std::string& lines) {
  SurveyChain c;
  c.PointListLines = lines;
  return c;
}

// The units default to meters. The model turns the units name into a short label, so "U.S. Survey
// Feet" becomes "US ft".
FileHeader Header(const std::string& system, const std::string& units = "Meters") {
  FileHeader h;
  h.CoordinateSystem = system;
  h.HorizontalUnits = units;
  return h;
}

TEST(PlanModelTest, ScaleBarLengthsAndLabels) {
  const struct {
    double max, nice;
  } lengths[] = {{7, 5}, {1000, 1000}, {999.9, 500}, {0.0999, 0.05}, {0, 0}, {NAN, 0}};
  // Each case expects the largest round length that is not above the maximum. For example, 999.9
  // gives 500 because 1000 exceeds it. Zero and NaN both give 0.
  for (const auto& c : lengths) EXPECT_DOUBLE_EQ(NiceLength(c.max), c.nice) << c.max;
  EXPECT_EQ(ScaleLabel(200, "US ft"), "200 US ft");
  // Small values are written out in full decimals, so 1e-6 prints as 0.000001.
  EXPECT_EQ(ScaleLabel(1e-6, "deg"), "0.000001 deg");
}

TEST(PlanModelTest, KeepsDrawablePointsAndChainsThroughThem) {
  SurveyPoint missing = Grid("GM", 5, 5);
  missing.GridMissing = true;
  const std::vector<SurveyPoint> grid = {Grid("A", 0, 0), Grid("NO_E", kNoValue, 3),
                                         missing,         Grid("B", 1, 0),
                                         Grid("C", 1, 1), Grid("A", 9, 9)};
  // In the third chain the empty entries are skipped, which leaves B and A.
  const std::vector<SurveyChain> chains = {
      ListedChain("PL:C,B\r\nPL:A,Z,NO_E"),  // Z unknown, NO_E has no position
      ListedChain("PL:Z"),                   // nothing drawn: left out
      ListedChain("PL:B,,A,")};
  PlanModel g = PlanModel::Build(Header("State Plane 1983", "U.S. Survey Feet"), grid, chains);
  // Four points remain, both points named A plus B and C. NO_E, with no easting, and GM, flagged
  // GridMissing, are dropped.
  ASSERT_EQ(g.size(), 4u);
  EXPECT_EQ(g.unit(), "US ft");
  ASSERT_EQ(g.chains().size(), 2u);
  std::vector<std::uint32_t> first;  // the first of two points named A counts
  // sourceIndex maps a model index back to the point's position in the input vector. C, B and A
  // are therefore 4, 3 and 0.
  for (std::uint32_t i : g.chains()[0].points) first.push_back(g.sourceIndex(i));
  EXPECT_EQ(first, (std::vector<std::uint32_t>{4, 3, 0}));
  EXPECT_EQ(g.chains()[1].points.size(), 2u);

  // Geographic: x is the east longitude and y the north latitude, in degrees
  // (so west is on the left); points without latitude are left out.
  std::vector<SurveyPoint> geo = grid;
  // The expected x of 10 shows that the stored 350 degrees is read as measured westward, so 360 -
  // 350 = 10 east. The S hemisphere turns the 10 degree latitude into y = -10.
  SurveyPoint& w350 = geo.emplace_back(Grid("W350", kNoValue, kNoValue));
  w350.Latitude = 10 * std::numbers::pi / 180;
  w350.Longitude = 350 * std::numbers::pi / 180;
  w350.LatitudeHemisphere = "S";
  const PlanModel m = PlanModel::Build(Header(kGeographicCoordinates), geo, {});
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NEAR(m.x(0), 10, 1e-9);
  EXPECT_NEAR(m.y(0), -10, 1e-9);
  EXPECT_EQ(m.unit(), "deg");
}

// The record spans agree with the readers' point lists, and each gives the
// record view of its point.
TEST(PlanModelTest, RecordSpansFollowTheReadersSectionRules) {
  const struct {
    std::vector<std::string> lines;
    bool chains;
    std::vector<std::string> records;  // record view per point, lines joined by "|"
  } cases[] = {
      {{"AC:PR", "UL:M", "AC:OS", "PN:1", "YC:1", "AC:CH", "PN:2", "XC:2", "PD:LONG"},
       false,
       {"AC:OS  PN:1  YC:1", "AC:CH  PN:2  XC:2  PD:LONG"}},
      {{"PR:Job", "AC:OS", "PN:1"}, false, {"PR:Job", "AC:OS  PN:1"}},
      {{"AC:PR", "AC:SS", "PN:1", "AC:CH", "PL:1,2", "AC:SS", "PN:2"},
       true,
       {"AC:SS  PN:1", "AC:SS  PN:2"}},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    const std::string text = CrLf(c.lines);
    // Two streams over the same text, because the span scan and the reader each consume their own.
    std::istringstream in(text), again(text);
    const std::vector<RecordSpan> spans = PointRecordSpans(in, c.chains);
    ScriptedUi ui;
    WorkArea work;
    ASSERT_TRUE(c.chains ? ReadProjectStream(ui, work, again, "f")
                         : ReadControlStream(ui, work, again, "f"));
    // There must be one span per point that the matching reader loads: control streams without
    // chains, project streams with them.
    EXPECT_EQ(spans.size(), work.InputPoints.size());
    // The same file name is rewritten for each case. RecordViewText reads the spans back from this
    // file, so the spans are positions in the exact text scanned.
    const std::string path = dir.write("f.txt", text);
    std::vector<std::string> records;
    for (const RecordSpan& s : spans) {
      std::string r = RecordViewText(path, s);
      for (char& ch : r) ch = ch == '\n' ? '|' : ch;
      records.push_back(r);
    }
    EXPECT_EQ(records, c.records) << text;
  }
}

// ---- The widget and its window ----

class PlanViewTest : public ::testing::Test {
 protected:
  // Draws `m` on a 200 x 100 view centred on (cx, cy).
  QImage Draw(PlanModel m, double cx = 0, double cy = 0, double scale = 1) {
    // The view is resized before setView, so the centre and scale apply to the 200 x 100 area that
    // is drawn.
    view.setModel(std::move(m));
    view.resize(200, 100);
    view.setView(cx, cy, scale);
    return view.toImage(200, 100);
  }
  static std::vector<QWidget*> PlanWindows() {
    std::vector<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmPlanView" && !w->testAttribute(Qt::WA_WState_Hidden))
        out.push_back(w);
    return out;
  }
  void TearDown() override {
    // Deletes the plan windows each test opens, so they cannot add to the next test's count.
    for (QWidget* w : PlanWindows()) delete w;
  }

  test::TempDir dir;
  ScriptedUi ui;
  PlanView view;
};

TEST_F(PlanViewTest, PointsChainAndLabelsLandOnTheExpectedPixels) {
  // (10, 20) -> pixel (110, 30); (-50, -10) -> pixel (50, 60). Names off.
  view.setLabels(false);
  const QImage image = Draw(PlanModel::Build(Header("X"), {Grid("A", 10, 20), Grid("B", -50, -10)},
                                             {ListedChain("PL:A,B")}));
  for (QPoint at : {QPoint(110, 30), QPoint(50, 60)})
    EXPECT_EQ(image.pixel(at), kPoint) << at.x() << "," << at.y();
  // Samples the chain at t = 0.2, 0.4, 0.6 and 0.8 along the segment. One pixel above or below is
  // accepted to allow for the rounding of the line.
  for (double t = 0.2; t < 0.9; t += 0.2) {
    const QPointF p = QPointF(110, 30) * (1 - t) + QPointF(50, 60) * t;
    const int x = static_cast<int>(p.x()), y = static_cast<int>(std::lround(p.y()));
    EXPECT_TRUE(image.pixel(x, y) == kChain || image.pixel(x, y - 1) == kChain ||
                image.pixel(x, y + 1) == kChain)
        << "t=" << t;
  }
  // Names sit to the right of their symbols.
  auto inked = [](const QImage& im) {
    int n = 0;
    // This 45 x 20 box lies just right of A's symbol at (110, 30), where its name would be drawn.
    // A pixel with a grey level below 128 counts as ink.
    for (int y = 15; y < 35; ++y)
      for (int x = 115; x < 160; ++x) n += qGray(im.pixel(x, y)) < 128;
    return n;
  };
  EXPECT_EQ(inked(image), 0);
  view.setLabels(true);
  // toImage redraws with the current setting, so the same model now shows its names.
  EXPECT_GT(inked(view.toImage(200, 100)), 0);
}

TEST_F(PlanViewTest, ManyPointsInViewAreDrawnAsAMask) {
  std::vector<SurveyPoint> points;  // 120 x 120 points one unit apart
  for (int i = 0; i < 120 * 120; ++i) points.push_back(Grid("P", i % 120, i / 120));
  view.setModel(PlanModel::Build(Header("X"), points, {}));
  view.resize(300, 300);
  // fitAll spreads the 120 units over the 300 pixel view. The count of points is what makes the
  // frame use the mask rather than full detail.
  view.fitAll();
  const QImage image = view.grab().toImage();
  EXPECT_FALSE(view.lastFrameDetailed());
  // 1.8 pixels apart: a pixel of its own for every point.
  int marked = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) marked += image.pixel(x, y) == kPoint;
  // Every point must mark exactly one pixel of its own in the point colour: 14400 pixels, none
  // shared and none extra.
  EXPECT_EQ(marked, 120 * 120);
  // At 30 pixels per unit only a small part of the grid is in view, so the next frame is drawn in
  // detail.
  view.setView(60, 60, 30);  // 10 x 10 units
  view.grab();
  EXPECT_TRUE(view.lastFrameDetailed());
}

TEST_F(PlanViewTest, OpenShowsOnlyFilesWithAPlan) {
  const std::string out = dir.write("job.OUT", "AC:PR\r\n");
  // The file holds only a header record, so there is no plan. The call returns null and reports
  // this in one box.
  EXPECT_EQ(OpenPlanView(ui, out), nullptr);
  EXPECT_EQ(ui.onlyText(), "There is no plan view of the file '" + out + "'.");

  // The editor's View menu opens the plan of its file.
  const std::string path = dir.write("job.CTL", CrLf({"AC:PR", "AC:OS", "PN:1", "YC:1", "XC:2"}));
  TextEditorWindow editor(ui);
  editor.showTextEditor(QString::fromStdString(path), "VORN Control Files (*.CTL)", true);
  ui.boxes.clear();  // the refusal above
  // Triggers the menu action directly, as choosing View then Plan would.
  editor.findChild<QAction*>("mnuViewPlan")->trigger();
  const std::vector<QWidget*> windows = PlanWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]->windowTitle(), "Plan View - " + QString::fromStdString(path));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(PlanViewTest, ClickShowsThePointsRecordAndExportsWriteFiles) {
  // Two points and a chain through them. The FE:BM line follows CP2 and, as the expected panel
  // text shows, belongs to CP2's record.
  const std::string path = dir.write(
      "site.PAC", CrLf({"AC:PR", "UL:M", "AC:PD", "PN:CP1", "YY:100.0", "XX:200.0", "AC:PD",
                        "PN:CP2", "YY:140.0", "XX:260.0", "FE:BM", "BG:BEGIN CHAIN LIST", "AC:CH",
                        "PL:CP1,CP2", "EG:END CHAIN LIST"}));
  auto* window = qobject_cast<PlanWindow*>(OpenPlanView(ui, path));
  ASSERT_NE(window, nullptr);
  PlanView* plan = window->view();
  // Lets the new window lay out and size the view before its transform is read.
  QApplication::processEvents();

  const PlanTransform t = plan->transform();
  // The screen position of CP2 (E 260, N 140). The click lands 2 pixels right and 2 pixels up from
  // it, near enough to pick the point.
  const QPoint cp2(static_cast<int>(t.screenX(260)), static_cast<int>(t.screenY(140)));
  QTest::mouseClick(plan, Qt::LeftButton, {}, cp2 + QPoint(2, -2));
  EXPECT_TRUE(window->recordPanel()->isVisible());
  EXPECT_EQ(window->recordPanel()->toPlainText(), "AC:PD  PN:CP2  YY:140.0  XX:260.0  FE:BM");
  QTest::mouseClick(plan, Qt::LeftButton, {}, QPoint(2, 2));  // nothing there: kept
  EXPECT_EQ(window->recordPanel()->toPlainText(), "AC:PD  PN:CP2  YY:140.0  XX:260.0  FE:BM");

  // These are the answers to the next three save dialogs, in order. The third path is in a folder
  // that does not exist.
  ui.files = {dir.file("plan.png"), dir.file("plan.pdf"), dir.file("no/such/folder/plan.png")};
  window->exportPng();
  window->exportPdf();
  const QImage png(QString::fromStdString(dir.file("plan.png")));
  ASSERT_FALSE(png.isNull());
  // The PNG export has the pixel size of the view on screen.
  EXPECT_EQ(png.size(), plan->size());
  EXPECT_EQ(test::ReadFile(dir.file("plan.pdf")).substr(0, 5), "%PDF-");
  EXPECT_TRUE(ui.boxes.empty());
  // The third export gets the path with no folder, so writing fails and one box is recorded.
  window->exportPng();
  EXPECT_EQ(ui.onlyText(),
            "The file '" + dir.file("no/such/folder/plan.png") + "' could not be written.");
}

}  // namespace
}  // namespace zv
