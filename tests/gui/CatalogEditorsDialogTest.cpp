// The catalog editors' windows over the shipped catalogs: opened from Edit
// Parameters, a zone added and one deleted with every other byte kept, the
// focus on a refused field, the solver on leaving a field, the datum grid.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "coordui/CatalogEditorDialogs.h"
#include "coordui/CoordinateConversionDialog.h"
#include "coordui/EpsgImportDialog.h"
#include "platform/ScriptedUi.h"
#include "support/Boxes.h"
#include "support/TempDir.h"
#include "support/Widgets.h"

namespace zv {
namespace {

using namespace test;

// Types as the user does (replacing the text), optionally leaving the field.
void Type(const QWidget* w, const char* name, const QString& text, bool leave = false) {
  // Selecting first makes the typed text replace the field's contents instead of adding to them.
  auto* edit = Child<QLineEdit>(w, name);
  edit->selectAll();
  QTest::keyClicks(edit, text);
  if (leave) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
  }
}

class CatalogEditorsDialogTest : public ::testing::Test {
 protected:
  CatalogEditorsDialogTest() {
    // The catalogs are copied, so edits touch only the temporary folder; other tests compare the
    // copies with the build's originals.
    app.copy(ZV_APP_DIR, {"zones.ini", "datums.ini", "ellipsoids.ini"});
  }
  test::TempDir app;
  ScriptedUi ui;
};

TEST_F(CatalogEditorsDialogTest, EditParametersOpensTheEditorAndTheListsFollow) {
  MemorySettings store;
  store.save(kConversionSection, "Output Coordinate System", "State Plane 1983");
  store.save(kConversionSection, "Output Zone", "Alabama East 0101");
  ConversionState state;
  CoordinateConversionDialog d(ui, app.path(), state, store, ConversionDialogs{});
  d.load();
  // Without this the Edit button has no editor to open.
  d.setCatalogEditor([&](CatalogKind kind) { OpenCatalogEditor(ui, app.path(), kind, &d); });
  bool edited = false;
  // The click on Edit blocks inside the modal editor, so the editor is driven from a queued call
  // that runs once that loop starts.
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
    // Leaving the field converts the ratio to a factor: 1 − 1/25000 = 0.99996.
    Type(w, "txtZonesScaleFactor1", "1:25000", true);
    EXPECT_EQ(Text(w, "txtZonesScaleFactor1"), "0.99996");
    Click(w, "cmdZonesOK");
    edited = true;
    // If OK left the editor open, it is closed here so the modal loop returns and the test doesn't
    // hang.
    if (w->isVisible()) w->close();
  });
  // Ok answers the "Edit Parameters?" question asked before the editor opens.
  ui.answers = {Answer::Ok};
  Click(&d, "cmdConvertFEdit");
  // Proves the queued call really ran inside the editor.
  ASSERT_TRUE(edited);
  EXPECT_EQ(ui.boxes.at(0).title, "Edit Parameters?");  // its text: CoordDialogsTest
  // The record's lines and the bytes kept around it: CatalogStoreTest.
  EXPECT_NE(ReadFile(app.file("zones.ini")).find("[State Plane 1983~Test Zone]\r\n"),
            std::string::npos);
  auto* zoneOut = Child<QComboBox>(&d, "cmbConvertFZoneOut");
  EXPECT_GE(zoneOut->findText("Test Zone"), 0);
  // The list is refilled with the new zone, but the saved output zone stays selected.
  EXPECT_EQ(zoneOut->currentText(), "Alabama East 0101");
}

TEST_F(CatalogEditorsDialogTest, DeleteKeepsEveryOtherByteAndRefusalsFocusTheField) {
  ZoneEditorDialog d(ui, app.path());
  Select(&d, "cmbZonesCS", "State Plane 1983");
  Select(&d, "cmbZones", "Alabama West 0102");
  EXPECT_EQ(Text(&d, "txtZonesShortName"), "Alabama West 0102");
  // Yes answers the delete confirmation.
  ui.answers = {Answer::Yes};
  Click(&d, "cmdZonesDelete");
  EXPECT_EQ(Take(ui).substr(0, 15), "  Delete Zone?:");  // the texts: CatalogEditorsTest
  // The bytes kept around it: CatalogStoreTest.
  EXPECT_EQ(Child<QComboBox>(&d, "cmbZones")->findText("Alabama West 0102"), -1);

  // The short name is empty after the deletion, so saving must be refused.
  Type(&d, "txtZonesFullName", "Nameless");
  Click(&d, "cmdZonesOK");
  EXPECT_EQ(Take(ui), "E Invalid Zone: Can not save Zone.  A Short Name is required.");
  EXPECT_EQ(d.focusWidget(), Child<QLineEdit>(&d, "txtZonesShortName"));
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(CatalogEditorsDialogTest, AnImportedZoneFillsANewEntry) {
  // The importer returns a fixed record in place of the search dialog.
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
  // A two-parallel projection shows the second parameter group, whose fields end in 2.
  EXPECT_TRUE(Child<QGroupBox>(&d, "fraZonesParameters2")->isVisibleTo(&d));
  EXPECT_EQ(Child<QComboBox>(&d, "cmbZonesCS")->currentText(), "State Plane 1983");
  EXPECT_EQ(Child<QComboBox>(&d, "cmbZonesLinearUnits2")->currentText(), "U.S. Survey Feet");
  // The imported entry counts as new and changed and is not yet saved.
  EXPECT_TRUE(d.editor().changed() && d.editor().isNew());
}

TEST_F(CatalogEditorsDialogTest, TheImportDialogListsCandidatesWithTheirRefusals) {
  EpsgImportDialog d;
  Type(&d, "txtEpsgQuery", "Wisconsin Central");
  Click(&d, "cmdEpsgSearch");
  auto* list = Child<QListWidget>(&d, "lstEpsgCandidates");
  // The search may find nothing where its data source is unavailable; the test then skips and
  // reports the status label.
  if (list->count() == 0) GTEST_SKIP() << Child<QLabel>(&d, "lblEpsgStatus")->text().toStdString();
  ASSERT_TRUE(d.chosen().has_value());
  EXPECT_NE(d.chosen()->name.find("Wisconsin Central"), std::string::npos);
  // A row ends in "  (reason)" exactly when it cannot be selected.
  for (int i = 0; i < list->count(); ++i) {
    // Refused systems are shown with their reason and cannot be chosen.
    EXPECT_EQ(list->item(i)->text().endsWith(")") && list->item(i)->text().contains("  ("),
              list->item(i)->flags() == Qt::NoItemFlags);
  }
}

TEST_F(CatalogEditorsDialogTest, EllipsoidSolverOnLeavingAndDatumGrid) {
  EllipsoidEditorDialog e(ui, app.path());
  Click(&e, "cmdEllipsoidsNew");
  Type(&e, "txtEllipsoidsSemimajor", "6378137");
  // Leaving the field solves the semi-minor axis and inverse flattening from the semi-major axis
  // and eccentricity.
  Type(&e, "txtEllipsoidsEccentricity", "0.0818191910428158", true);
  EXPECT_EQ(Text(&e, "txtEllipsoidsSemiminor"), "6356752.31414036");
  EXPECT_EQ(Text(&e, "txtEllipsoidsFlattening"), "298.257222101");
  ui.answers = {Answer::No};
  Click(&e, "cmdEllipsoidsCancel");  // the close question; No closes unsaved
  EXPECT_EQ(ui.boxes.at(0).title, "Save Ellipsoid Changes?");
  ui.boxes.clear();
  // Answering No means nothing was written, so the file is byte-for-byte the original.
  EXPECT_EQ(ReadFile(app.file("ellipsoids.ini")),
            ReadFile(std::string(ZV_APP_DIR) + "/ellipsoids.ini"));

  DatumEditorDialog d(ui, app.path());
  Select(&d, "cmbDatums", "NAD 27");
  auto* grid = Child<QTableWidget>(&d, "grdDatumsTrans");
  ASSERT_GE(grid->rowCount(), 1);
  // The first row pairs a target datum with the transformation method.
  EXPECT_EQ(grid->item(0, 0)->text() + "|" + grid->item(0, 1)->text(),
            "NAD 83|NADCON NAD 27 to NAD 83");
  Click(&d, "cmdDatumsTransAdd");  // a row to fill (its rules: CatalogEditorsTest)
  EXPECT_TRUE(Child<QComboBox>(&d, "cmbDatumsTransDatum")->isEnabled());
  Click(&d, "cmdDatumsOK");  // No to the save question abandons the edit
  EXPECT_EQ(Take(ui), "  Save Datum Changes?: Save changes made to existing datum 'NAD 27'?");
  // The dialog closes as accepted even though nothing was saved, and datums.ini stays unchanged.
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(ReadFile(app.file("datums.ini")), ReadFile(std::string(ZV_APP_DIR) + "/datums.ini"));
}

}  // namespace
}  // namespace zv
