// The dialogs over their logic (each tested on its own): named controls,
// enabling, focus after a refusal and what OK hands on. The coordinate
// conversion dialogs, the catalog editors over the shipped catalogs, the FlexIn
// and FlexOut dialogs, the grid-to-local and local-to-grid dialogs. The whole
// flows from the window are driven by tests/scenarios/coordinate-conversion.sh
// and user-format.sh.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <filesystem>

#include "app/AppContext.h"
#include "app/dialogs/QtEngineDialogs.h"
#include "coordui/CatalogEditorDialogs.h"
#include "coordui/CoordinateConversionDialog.h"
#include "coordui/CoordinateResultsDialog.h"
#include "coordui/EpsgImportDialog.h"
#include "coordui/ManualEntryDialog.h"
#include "platform/ScriptedUi.h"
#include "support/Boxes.h"
#include "support/TempDir.h"
#include "support/Widgets.h"
#include "tools/dialogs/GridToLocalDialog.h"
#include "tools/dialogs/LocalToGridDialog.h"
#include "userformats/dialogs/FlexDialogs.h"

namespace zv {
namespace {

using namespace test;

// Types as the user does (replacing the text), optionally leaving the field.
void Type(const QWidget* w, const char* name, const QString& text, bool leave = false) {
  // selectAll first, so the keystrokes replace the field's text instead of adding to it.
  auto* edit = Child<QLineEdit>(w, name);
  edit->selectAll();
  QTest::keyClicks(edit, text);
  if (leave) {
    // The focus-out is sent straight to the edit, so the field's on-leaving handling runs without
    // the dialog being shown or focused.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
  }
}

// Each test gets a fresh temporary application folder holding copies of the five shipped catalogs.
// Edits and deletes then write only to the copies, and files under ZV_APP_DIR stay available for
// byte comparisons.
class DialogsTest : public ::testing::Test {
 protected:
  DialogsTest() {
    app.copy(ZV_APP_DIR,
             {"zones.ini", "datums.ini", "ellipsoids.ini", "flexin.ini", "flexout.ini"});
  }

  test::TempDir app;
  // Answers queued in ui.answers are used by the questions the dialogs ask, and each box shown is
  // recorded in ui.boxes.
  ScriptedUi ui;
  MemorySettings store;
  ConversionState state;
  WorkArea work;
};

TEST_F(DialogsTest, ConversionDialogBindsTheFormAndFocusesTheRefusedList) {
  CoordinateConversionDialog d(ui, app.path(), state, store, ConversionDialogs{});
  // load() comes before any selection; the selections below rely on the lists being filled from
  // the copied catalogs.
  d.load();
  // Choices reach the form and its lists, selections and enabling come back
  // (the rules: ConversionFormTest).
  auto* geoid = Child<QCheckBox>(&d, "chkConvertFGeoid");
  // The geoid check stays disabled until a State Plane zone is chosen; choosing the zone also sets
  // the input datum to NAD 83.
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

TEST_F(DialogsTest, EditParametersAsksFirstAndNamesTheMissingEditor) {
  CoordinateConversionDialog d(ui, app.path(), state, store, ConversionDialogs{});
  d.load();
  const std::string question =
      "  Edit Parameters?: Changing any of the values on the following dialog can result in "
      "incorrect coordinate values. Are you sure you want to proceed?";
  // Each case picks an option and presses Edit; the expected recording is the question followed by
  // the note, so Cancel expects no second box.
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
    // The answers are reset on each pass, so each question uses the answer of its own case.
    ui.answers = {c.answer};
    Click(&d, c.option);
    Click(&d, "cmdConvertFEdit");
    // ConversionDialogs{} supplies no editor, so with Ok the datum and ellipsoid cases end in the
    // note rather than an editor.
    EXPECT_EQ(ui.boxes.at(0).buttons, Buttons::OkCancel);
    EXPECT_EQ(Take(ui), question + c.note);
  }
  // With an editor the lists are filled afresh: EditParametersOpensTheEditorAndTheListsFollow.
}

// The checks themselves: ManualEntryTest; a point accepted:
// tests/scenarios/coordinate-conversion.sh.
TEST_F(DialogsTest, ManualEntryChecksEachFieldAndPutsTheFocusBack) {
  const ManualEntrySetup geo{true, true, "Meters", "Ellipsoid", "DDD MM SS.ssss", ""};
  const ManualEntrySetup plane{false, true, "Meters", "Orthometric", "", "Meters"};
  const struct {
    // A reference into the named setups geo and plane, which outlive the array.
    const ManualEntrySetup& setup;
    std::string typed;  // "field=text|..."
    std::string box;    // the title of the refusal
    const char* focus;  // the field it sends the user back to
  } cases[] = {
      {geo, "txtManualLatitude=45 30 00|txtManualLongitude=93 61 00", "Invalid Angle",
       "txtManualLongitude"},
      {plane, "txtManualEasting=2000", "Northing Required", "txtManualNorthing"},
  };
  // In the geographic case the latitude passes and the longitude, with 61 in its minutes place, is
  // refused. In the plane case only the easting is given, so the northing is the field that gets
  // the focus back.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    SurveyPoint point;
    ManualEntryDialog d(ui, c.setup, point);
    // The dialog is never shown, so isVisibleTo tells which of the two frames the setup selects.
    EXPECT_EQ(Child<QWidget>(&d, "fraManualGeographic")->isVisibleTo(&d), c.setup.geographic);
    EXPECT_EQ(Child<QWidget>(&d, "fraManualPlane")->isVisibleTo(&d), !c.setup.geographic);
    EXPECT_EQ(Child<QComboBox>(&d, "cmbManualLatitudeDir")->currentText() +
                  Child<QComboBox>(&d, "cmbManualLongitudeDir")->currentText(),
              "NW");
    Fill(&d, c.typed);
    Click(&d, "cmdManualOK");
    // substr(2, …) skips the two leading characters of the recording so that only the title is
    // compared.
    EXPECT_EQ(Take(ui).substr(2, c.box.size()), c.box);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(d.focusWidget(), Child<QWidget>(&d, c.focus));
  }
}

TEST_F(DialogsTest, ResultsKeepTheReportsColumnsOnScreenAndOnPaper) {
  std::string tall;
  // 300 tab-separated lines, enough to need several printed pages.
  for (int i = 0; i < 300; ++i) tall += "\r\n     Line: \t\t" + std::to_string(i);
  // One document, with as many pages as the lines need.
  for (const std::string& report :
       {std::string("Title\t\t03/04/2026\r\n\r\n     Zone: \t\t\tEast"), tall}) {
    CoordinateResultsDialog d(report);
    auto* text = Child<QPlainTextEdit>(&d, "txtCoordResults");
    EXPECT_TRUE(text->isReadOnly());
    // The shown text equals the report with each CR LF turned into LF.
    EXPECT_EQ(text->toPlainText(), QString::fromStdString(report).replace("\r\n", "\n"));
    const QFontMetricsF metrics(text->font());  // a fixed-pitch font: i and W alike
    // Equal advances for i and W prove a fixed-pitch font, so tab-aligned columns line up.
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance('i'), metrics.horizontalAdvance('W'));
    EXPECT_DOUBLE_EQ(text->tabStopDistance(), 8 * metrics.horizontalAdvance(QChar(' ')));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(app.file("results.pdf")));
    ASSERT_TRUE(d.printTo(printer));
    const QString pdf = QString::fromLatin1(ReadFile(app.file("results.pdf")));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // The first "/Count n" in the written PDF gives its page count.
    const QRegularExpressionMatch count = QRegularExpression(R"(/Count (\d+))").match(pdf);
    ASSERT_TRUE(count.hasMatch());
    const int pages = count.captured(1).toInt();
    // The short report must fit one page, and the tall one must take more than two.
    EXPECT_TRUE(report == tall ? pages > 2 : pages == 1) << pages;
  }
}

// The catalog editors: opened from Edit Parameters, a zone added and one
// deleted, the focus on a refused field, the solver on leaving a field, the
// datum grid.

TEST_F(DialogsTest, EditParametersOpensTheEditorAndTheListsFollow) {
  // Settings saved before construction are restored by load(). The last check shows that the
  // output zone survives the list refresh after the edit.
  store.save(kConversionSection, "Output Coordinate System", "State Plane 1983");
  store.save(kConversionSection, "Output Zone", "Alabama East 0101");
  CoordinateConversionDialog d(ui, app.path(), state, store, ConversionDialogs{});
  d.load();
  // Replaces the default editors, so Edit now opens the zone editor as a modal dialog.
  d.setCatalogEditor([&](CatalogKind kind) { OpenCatalogEditor(ui, app.path(), kind, &d); });
  bool edited = false;
  // The zero-delay timer runs this block inside the editor's modal loop, which Click on Edit
  // starts. If ASSERT_NE fails it leaves only the block, so edited stays false and the ASSERT
  // after the click reports it.
  QTimer::singleShot(0, [&] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), "frmZones");
    // A zone added to State Plane 1983.
    Select(w, "cmbZonesCS", "State Plane 1983");
    Click(w, "cmdZonesNew");
    Type(w, "txtZonesShortName", "Test Zone");
    Select(w, "cmbZonesHDatum", "NAD 83");
    Select(w, "cmbZonesProjection", "Transverse Mercator");
    for (const auto& [box, text] : {std::pair{"txtZonesCentralLat1", "30.3"},
                                    {"txtZonesCentralLong1", "85.5"},
                                    {"txtZonesFalseNorthing1", "0"},
                                    {"txtZonesFalseEasting1", "200000"}})
      Type(w, box, text);
    // Leaving the field turns the ratio into a factor: 1:25000 gives 1 − 1/25000 = 0.99996.
    Type(w, "txtZonesScaleFactor1", "1:25000", true);
    EXPECT_EQ(Text(w, "txtZonesScaleFactor1"), "0.99996");
    Click(w, "cmdZonesOK");
    edited = true;
    // Closes the editor if OK left it open, so the modal loop ends and the test cannot hang.
    if (w->isVisible()) w->close();
  });
  // A single Ok, used by the Edit Parameters question before the editor opens.
  ui.answers = {Answer::Ok};
  Click(&d, "cmdConvertFEdit");
  ASSERT_TRUE(edited);
  EXPECT_EQ(ui.boxes.at(0).title, "Edit Parameters?");  // its text: above
  // The record's lines and the bytes kept around it: CatalogStoreTest.
  EXPECT_NE(ReadFile(app.file("zones.ini")).find("[State Plane 1983~Test Zone]\r\n"),
            std::string::npos);
  auto* zoneOut = Child<QComboBox>(&d, "cmbConvertFZoneOut");
  // The new zone now appears in the output list of the conversion dialog, which is refreshed after
  // the edit.
  EXPECT_GE(zoneOut->findText("Test Zone"), 0);
  EXPECT_EQ(zoneOut->currentText(), "Alabama East 0101");
}

TEST_F(DialogsTest, DeleteKeepsEveryOtherByteAndRefusalsFocusTheField) {
  ZoneEditorDialog d(ui, app.path());
  Select(&d, "cmbZonesCS", "State Plane 1983");
  Select(&d, "cmbZones", "Alabama West 0102");
  EXPECT_EQ(Text(&d, "txtZonesShortName"), "Alabama West 0102");
  // Yes answers the Delete Zone question; afterwards the deleted zone is gone from the list.
  ui.answers = {Answer::Yes};
  Click(&d, "cmdZonesDelete");
  EXPECT_EQ(Take(ui).substr(0, 15), "  Delete Zone?:");  // the texts: CatalogEditorsTest
  // The bytes kept around it: CatalogStoreTest.
  EXPECT_EQ(Child<QComboBox>(&d, "cmbZones")->findText("Alabama West 0102"), -1);

  // Only a full name is typed, so OK is refused for the empty short name and the focus goes to
  // that field.
  Type(&d, "txtZonesFullName", "Nameless");
  Click(&d, "cmdZonesOK");
  EXPECT_EQ(Take(ui), "E Invalid Zone: Can not save Zone.  A Short Name is required.");
  EXPECT_EQ(d.focusWidget(), Child<QLineEdit>(&d, "txtZonesShortName"));
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(DialogsTest, AnImportedZoneFillsANewEntry) {
  // The importer is a stub that returns a fixed record without opening any window; it sets only
  // some of the record's fields.
  ZoneImporter importer = [](QWidget*) {
    ZoneRecord z;
    z.zone = "Wisconsin Central (ftUS)";
    z.fullName = "EPSG:2288 NAD83 / Wisconsin Central (ftUS)";
    z.horizontalDatum = "NAD 83";
    z.projection = "Lambert Conformal Conic - Two Parallels";
    z.centralLatitude.text = "43.500000000";
    z.northernParallel.text = "45.300000000";
    z.linearUnits = "U.S. Survey Feet";
    return std::optional<ZoneRecord>(z);
  };
  ZoneEditorDialog d(ui, app.path(), importer);
  Select(&d, "cmbZonesCS", "State Plane 1983");
  Click(&d, "cmdZonesImport");
  EXPECT_EQ(Text(&d, "txtZonesShortName"), "Wisconsin Central (ftUS)");
  EXPECT_EQ(Text(&d, "txtZonesNorthParallel2"), "45.300000000");
  // The two-parallel projection shows the second parameter group, and the northern parallel lands
  // in its field.
  EXPECT_TRUE(Child<QGroupBox>(&d, "fraZonesParameters2")->isVisibleTo(&d));
  EXPECT_EQ(Child<QComboBox>(&d, "cmbZonesCS")->currentText(), "State Plane 1983");
  EXPECT_EQ(Child<QComboBox>(&d, "cmbZonesLinearUnits2")->currentText(), "U.S. Survey Feet");
  // The import leaves an unsaved new entry in the editor.
  EXPECT_TRUE(d.editor().changed() && d.editor().isNew());
}

TEST_F(DialogsTest, TheImportDialogListsCandidatesWithTheirRefusals) {
  EpsgImportDialog d;
  Type(&d, "txtEpsgQuery", "Wisconsin Central");
  Click(&d, "cmdEpsgSearch");
  auto* list = Child<QListWidget>(&d, "lstEpsgCandidates");
  // A search that finds nothing skips the test, with the status label's text given as the reason.
  if (list->count() == 0) GTEST_SKIP() << Child<QLabel>(&d, "lblEpsgStatus")->text().toStdString();
  ASSERT_TRUE(d.chosen().has_value());
  EXPECT_NE(d.chosen()->name.find("Wisconsin Central"), std::string::npos);
  // An item's text ends in a parenthesised reason exactly when the item has no flags, so refused
  // systems cannot be selected.
  for (int i = 0; i < list->count(); ++i) {
    // Refused systems are shown with their reason and cannot be chosen.
    EXPECT_EQ(list->item(i)->text().endsWith(")") && list->item(i)->text().contains("  ("),
              list->item(i)->flags() == Qt::NoItemFlags);
  }
}

TEST_F(DialogsTest, EllipsoidSolverOnLeavingAndDatumGrid) {
  EllipsoidEditorDialog e(ui, app.path());
  Click(&e, "cmdEllipsoidsNew");
  Type(&e, "txtEllipsoidsSemimajor", "6378137");
  // Leaving the eccentricity field solves the rest: b = a·√(1 − e²) gives 6356752.31414036, and 1
  // / (1 − √(1 − e²)) gives the inverse flattening 298.257222101.
  Type(&e, "txtEllipsoidsEccentricity", "0.0818191910428158", true);
  EXPECT_EQ(Text(&e, "txtEllipsoidsSemiminor"), "6356752.31414036");
  EXPECT_EQ(Text(&e, "txtEllipsoidsFlattening"), "298.257222101");
  // No to the save question closes without writing, so ellipsoids.ini stays byte for byte the
  // shipped file.
  ui.answers = {Answer::No};
  Click(&e, "cmdEllipsoidsCancel");  // the close question; No closes unsaved
  EXPECT_EQ(ui.boxes.at(0).title, "Save Ellipsoid Changes?");
  // Cleared so that the datum checks below see only their own boxes.
  ui.boxes.clear();
  EXPECT_EQ(ReadFile(app.file("ellipsoids.ini")),
            ReadFile(std::string(ZV_APP_DIR) + "/ellipsoids.ini"));

  DatumEditorDialog d(ui, app.path());
  Select(&d, "cmbDatums", "NAD 27");
  auto* grid = Child<QTableWidget>(&d, "grdDatumsTrans");
  ASSERT_GE(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 0)->text() + "|" + grid->item(0, 1)->text(),
            "NAD 83|NADCON NAD 27 to NAD 83");
  Click(&d, "cmdDatumsTransAdd");  // a row to fill (its rules: CatalogEditorsTest)
  EXPECT_TRUE(Child<QComboBox>(&d, "cmbDatumsTransDatum")->isEnabled());
  // After OK the dialog is Accepted, yet datums.ini still equals the shipped file.
  Click(&d, "cmdDatumsOK");  // No to the save question abandons the edit
  EXPECT_EQ(Take(ui), "  Save Datum Changes?: Save changes made to existing datum 'NAD 27'?");
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(ReadFile(app.file("datums.ini")), ReadFile(std::string(ZV_APP_DIR) + "/datums.ini"));
}

TEST_F(DialogsTest, FlexInShowsAStoredFormatAndFocusesTheRefusedList) {
  FlexInDialog d(ui, app.path(), work, store, app.file("points.csv"));
  // The columns frame stays disabled until a format is chosen.
  EXPECT_FALSE(Child<QWidget>(&d, "fraFlexInColumns")->isEnabled());

  Select(&d, "cmbFlexInFormats", "PNEZD Comma");
  auto* grid = Child<QTableWidget>(&d, "grdFlexIn");
  ASSERT_EQ(grid->rowCount(), 5);
  EXPECT_TRUE(Child<QWidget>(&d, "fraFlexInColumns")->isEnabled());

  // Without a coordinate system OK refuses and focuses the list.
  d.show();
  // Showing and activating the window lets the refusal's focus change reach
  // QApplication::focusWidget.
  QApplication::setActiveWindow(&d);
  Click(&d, "cmdFlexInOK");
  EXPECT_EQ(Take(ui), "E Specify Coordinate System: You must specify a Coordiante System.");
  EXPECT_EQ(QApplication::focusWidget(), Child<QComboBox>(&d, "cmbFlexInCS"));
  EXPECT_TRUE(work.InputPoints.empty());
}

TEST_F(DialogsTest, FlexOutGridKeysAndHeaderBox) {
  FlexOutDialog d(ui, app.path(), work, store, app.file("out.csv"));
  auto* header = Child<QCheckBox>(&d, "chkFlexOutHeader");
  auto* prefix = Child<QLineEdit>(&d, "txtFlexOutHeader");
  EXPECT_FALSE(prefix->isEnabled());
  header->setChecked(true);
  EXPECT_TRUE(prefix->isEnabled() && Child<QWidget>(&d, "lblFlexOutHeader")->isEnabled());

  Select(&d, "cmbFlexOutCoordType", "Plane");
  auto* columns = Child<QComboBox>(&d, "cmbFlexOutColumns");
  for (const char* name : {"Point ID", "Northing"})
    emit columns->activated(columns->findText(name));
  auto* grid = Child<QTableWidget>(&d, "grdFlexOut");
  ASSERT_EQ(grid->rowCount(), 2);
  // The grid takes the key presses directly. After the info box, the keypad 3 ends up in cell (0,
  // 2), and Backspace clears cell (1, 1) before the 4 is typed.
  grid->setCurrentCell(0, 2);
  QTest::keyClick(grid, Qt::Key_3);
  EXPECT_EQ(Take(ui).substr(0, 32), "I Decimal Places Not Applicable:");  // text: FlexFormTest
  QTest::keyClick(grid, Qt::Key_3, Qt::KeypadModifier);
  grid->setCurrentCell(1, 1);
  QTest::keyClick(grid, Qt::Key_Backspace);
  QTest::keyClick(grid, Qt::Key_4);
  EXPECT_EQ(grid->item(0, 2)->text() + "|" + grid->item(1, 1)->text(), "3|4");
  EXPECT_TRUE(d.form().changed());
}

TEST_F(DialogsTest, TheEngineSeamOpensTheDialogAndCancelFails) {
  AppContext ctx(ui, app.path());
  ctx.settings = &store;
  QtEngineDialogs dialogs(ui);
  bool seen = false;
  // The 50 ms timer fires inside flexOut's modal loop, records whether the active modal widget is
  // the FlexOut dialog, and cancels it.
  QTimer::singleShot(50, [&] {
    QWidget* w = QApplication::activeModalWidget();
    seen = w && w->objectName() == "frmFlexOut";
    if (w) Click(w, "cmdFlexOutCancel");
  });
  // Cancel makes flexOut return false, and no output file is created.
  EXPECT_FALSE(dialogs.flexOut(ctx, app.file("out.csv")));
  EXPECT_TRUE(seen);
  EXPECT_FALSE(std::filesystem::exists(app.file("out.csv")));
}

TEST_F(DialogsTest, GridToLocalEnablesTheChosenBoxAndSendsItsText) {
  std::vector<GridToLocalRequest> runs;
  // The callback records each request; returning true lets the dialog accept.
  GridToLocalDialog dialog(ui, "in.ctl", "out.ctl", [&](const GridToLocalRequest& r) {
    runs.push_back(r);
    return true;
  });
  dialog.show();
  auto* factor = Child<QLineEdit>(&dialog, "txtUserDefined");
  auto* point = Child<QLineEdit>(&dialog, "txtPointNumber");
  EXPECT_FALSE(factor->isEnabled() || point->isEnabled());  // the rules: LocalizationTest
  Click(&dialog, "optPointNumber");
  QTest::keyClicks(point, "12");
  // Switching options disables the point-number field and clears it.
  Click(&dialog, "optUserDefined");
  EXPECT_FALSE(point->isEnabled());
  EXPECT_EQ(point->text(), "");
  QTest::keyClicks(factor, "0.99x");
  // "0.99x" is refused, the factor field gets the focus back, and the callback is not called.
  Click(&dialog, "cmdOK");  // refused (the texts: LocalizationTest)
  EXPECT_EQ(dialog.focusWidget(), factor);
  EXPECT_TRUE(runs.empty());

  factor->clear();
  QTest::keyClicks(factor, "0.9999");
  Click(&dialog, "cmdOK");
  ASSERT_EQ(runs.size(), 1u);
  // The mode and its text are joined: 2 followed by "0.9999" gives "20.9999".
  EXPECT_EQ(std::to_string(runs[0].mode) + runs[0].modeText, "20.9999");
  // The console centred below the dialog.
  const QRect frame = dialog.frameGeometry();
  // The console is centred under the frame and 640 pixels wide. For example, x = 100 and width =
  // 401 give a centre of 300.5, which lround makes 301, so the left edge is 301 − 320 = −19.
  EXPECT_EQ(runs[0].consoleLeft, std::lround(frame.x() + frame.width() / 2.0) - 320);
  // y + height is the first row below the frame.
  EXPECT_EQ(runs[0].consoleTop, frame.y() + frame.height());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(DialogsTest, LocalToGridPresetsTheRecordedReference) {
  app.write("Pintrel/zones.txt", "# zones\r\n0401 California Zone 1\r\n4802 Wisconsin\r\n");
  std::vector<LocalToGridRequest> runs;
  // The preset year 1983 and code 4802 select "NAD 1983" and "4802 Wisconsin", and its empty
  // factor leaves the field blank.
  LocalToGridDialog dialog(ui, app.path(), {"1983", "4802", ""}, "in.ctl", "out.ctl",
                           [&](const LocalToGridRequest& r) {
                             runs.push_back(r);
                             // Returning false keeps the dialog open without any box.
                             return false;  // the tool failed: the dialog stays
                           });
  dialog.show();
  auto* zones = Child<QComboBox>(&dialog, "cmbZones");
  auto* factor = Child<QLineEdit>(&dialog, "txtCombinedFactor");
  EXPECT_EQ(Child<QComboBox>(&dialog, "cmbHorDatum")->currentText() + "|" + zones->currentText() +
                "|" + factor->text(),
            "NAD 1983|4802 Wisconsin|");

  // An empty factor is refused, and the factor field gets the focus back.
  Click(&dialog, "cmdOK");  // no factor: refused
  EXPECT_EQ(dialog.focusWidget(), factor);
  ui.boxes.clear();

  // Enter selects the entry of the number typed.
  zones->lineEdit()->selectAll();
  // Typing the number without its leading zero and pressing Enter selects "0401 California Zone 1"
  // without running the tool.
  QTest::keyClicks(zones->lineEdit(), "401");
  QTest::keyClick(zones->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(zones->currentText(), "0401 California Zone 1");
  EXPECT_TRUE(runs.empty());
  QTest::keyClicks(factor, "1.00012");
  // Enter on the entry as shown answers the dialog.
  QTest::keyClick(zones->lineEdit(), Qt::Key_Return);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].datumYear + "|" + runs[0].zoneCode + "|" + runs[0].factor, "1983|0401|1.00012");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
}  // namespace zv
