// The coordinate conversion dialogs over their logic (tested on its own):
// controls and focus, Edit Parameters, the manual entry and the printout. The
// whole flow from the window, with the dialogs a worker asks for, is driven by
// tests/scenarios/coordinate-conversion.sh.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRegularExpression>

#include "coordui/CoordinateConversionDialog.h"
#include "coordui/CoordinateResultsDialog.h"
#include "coordui/ManualEntryDialog.h"
#include "platform/ScriptedUi.h"
#include "support/Boxes.h"
#include "support/TempDir.h"
#include "support/Widgets.h"

namespace zv {
namespace {

using namespace test;

class CoordDialogsTest : public ::testing::Test {
 protected:
  CoordDialogsTest() { app.copy(ZV_APP_DIR, {"zones.ini", "datums.ini", "ellipsoids.ini"}); }

  test::TempDir app;
  ScriptedUi ui;
  MemorySettings store;
  ConversionState state;
};

TEST_F(CoordDialogsTest, ConversionDialogBindsTheFormAndFocusesTheRefusedList) {
  CoordinateConversionDialog d(ui, app.path(), state, store, ConversionDialogs{});
  d.load();
  // Choices reach the form and its lists, selections and enabling come back
  // (the rules: ConversionFormTest).
  auto* geoid = Child<QCheckBox>(&d, "chkConvertFGeoid");
  EXPECT_FALSE(geoid->isEnabled());
  Select(&d, "cmbConvertFCSIn", "State Plane 1983");
  Select(&d, "cmbConvertFZoneIn", "Alabama West 0102");
  EXPECT_EQ(Child<QComboBox>(&d, "cmbConvertFHDatumIn")->currentText(), "NAD 83");
  EXPECT_TRUE(geoid->isEnabled());
  Select(&d, "cmbConvertFCSIn", "Geographic Coordinates");
  EXPECT_EQ(Items(Child<QComboBox>(&d, "cmbConvertFHUnitsIn")).first(), "DDD MM SS.ssss");

  Click(&d, "cmdConvertFOK");
  EXPECT_EQ(Take(ui).substr(0, 27), "E Horizontal Datum Requied:");  // text: ConversionFormTest
  EXPECT_EQ(d.focusWidget(), Child<QComboBox>(&d, "cmbConvertFHDatumIn"));
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(store.get(kConversionSection, "Input Coordinate System", "<none>"), "<none>");
}

TEST_F(CoordDialogsTest, EditParametersAsksFirstAndNamesTheMissingEditor) {
  CoordinateConversionDialog d(ui, app.path(), state, store, ConversionDialogs{});
  d.load();
  const std::string question =
      "  Edit Parameters?: Changing any of the values on the following dialog can result in "
      "incorrect coordinate values. Are you sure you want to proceed?";
  const struct {
    const char* option;
    Answer answer;
    std::string note;  // the box after the question
  } cases[] = {
      {"optConvertFDatums", Answer::Ok,
       "\nI Edit Parameters: The datum editor is not available in this version."},
      {"optConvertFEllipsoids", Answer::Ok,
       "\nI Edit Parameters: The ellipsoid editor is not available in this version."},
      {"optConvertFZones", Answer::Cancel, ""},
  };
  for (const auto& c : cases) {
    ui.answers = {c.answer};
    Click(&d, c.option);
    Click(&d, "cmdConvertFEdit");
    EXPECT_EQ(ui.boxes.at(0).buttons, Buttons::OkCancel);
    EXPECT_EQ(Take(ui), question + c.note);
  }
  // With an editor the lists are filled afresh: CatalogEditorsDialogTest.
}

// The checks themselves: ManualEntryTest; a point accepted:
// tests/scenarios/coordinate-conversion.sh.
TEST_F(CoordDialogsTest, ManualEntryChecksEachFieldAndPutsTheFocusBack) {
  const ManualEntrySetup geo{true, true, "Meters", "Ellipsoid", "DDD MM SS.ssss", ""};
  const ManualEntrySetup plane{false, true, "Meters", "Orthometric", "", "Meters"};
  const struct {
    const ManualEntrySetup& setup;
    std::string typed;  // "field=text|..."
    std::string box;    // the title of the refusal
    const char* focus;  // the field it sends the user back to
  } cases[] = {
      {geo, "txtManualLatitude=45 30 00|txtManualLongitude=93 61 00", "Invalid Angle",
       "txtManualLongitude"},
      {plane, "txtManualEasting=2000", "Northing Required", "txtManualNorthing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    SurveyPoint point;
    ManualEntryDialog d(ui, c.setup, point);
    EXPECT_EQ(Child<QWidget>(&d, "fraManualGeographic")->isVisibleTo(&d), c.setup.geographic);
    EXPECT_EQ(Child<QWidget>(&d, "fraManualPlane")->isVisibleTo(&d), !c.setup.geographic);
    EXPECT_EQ(Child<QComboBox>(&d, "cmbManualLatitudeDir")->currentText() +
                  Child<QComboBox>(&d, "cmbManualLongitudeDir")->currentText(),
              "NW");
    Fill(&d, c.typed);
    Click(&d, "cmdManualOK");
    EXPECT_EQ(Take(ui).substr(2, c.box.size()), c.box);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(d.focusWidget(), Child<QWidget>(&d, c.focus));
  }
}

TEST_F(CoordDialogsTest, ResultsKeepTheReportsColumnsOnScreenAndOnPaper) {
  std::string tall;
  for (int i = 0; i < 300; ++i) tall += "\r\n     Line: \t\t" + std::to_string(i);
  // One document, with as many pages as the lines need.
  for (const std::string& report :
       {std::string("Title\t\t03/04/2026\r\n\r\n     Zone: \t\t\tEast"), tall}) {
    CoordinateResultsDialog d(report);
    auto* text = Child<QPlainTextEdit>(&d, "txtCoordResults");
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->toPlainText(), QString::fromStdString(report).replace("\r\n", "\n"));
    const QFontMetricsF metrics(text->font());  // a fixed-pitch font: i and W alike
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance('i'), metrics.horizontalAdvance('W'));
    EXPECT_DOUBLE_EQ(text->tabStopDistance(), 8 * metrics.horizontalAdvance(QChar(' ')));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(app.file("results.pdf")));
    ASSERT_TRUE(d.printTo(printer));
    const QString pdf = QString::fromLatin1(ReadFile(app.file("results.pdf")));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    const QRegularExpressionMatch count = QRegularExpression(R"(/Count (\d+))").match(pdf);
    ASSERT_TRUE(count.hasMatch());
    const int pages = count.captured(1).toInt();
    EXPECT_TRUE(report == tall ? pages > 2 : pages == 1) << pages;
  }
}

}  // namespace
}  // namespace zv
