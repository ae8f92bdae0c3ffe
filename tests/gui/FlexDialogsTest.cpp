// The FlexIn and FlexOut dialogs over their logic (tested on its own): the
// named controls, a stored format shown, the grid's keys, the header box and
// the dialog opened through the engine seam. A file read through the dialog
// from the window: tests/scenarios/user-format.sh.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/AppContext.h"
#include "app/dialogs/QtEngineDialogs.h"
#include "platform/ScriptedUi.h"
#include "support/Boxes.h"
#include "support/TempDir.h"
#include "support/Widgets.h"
#include "userformats/dialogs/FlexDialogs.h"

namespace zv {
namespace {

using namespace test;

// Each test gets a fresh temporary application folder, a scripted UI that records message boxes
// instead of showing them, in-memory settings and an empty work area, and the dialogs are built
// over these.
class FlexDialogsTest : public ::testing::Test {
 protected:
  FlexDialogsTest() {
    // Copies the catalog files the dialogs fill their lists from. Only these five files are copied
    // into the folder.
    app.copy(ZV_APP_DIR,
             {"zones.ini", "datums.ini", "ellipsoids.ini", "flexin.ini", "flexout.ini"});
  }
  test::TempDir app;
  ScriptedUi ui;
  MemorySettings settings;
  WorkArea work;
};

TEST_F(FlexDialogsTest, FlexInShowsAStoredFormatAndFocusesTheRefusedList) {
  FlexInDialog d(ui, app.path(), work, settings, app.file("points.csv"));
  // The column frame stays disabled until a format is chosen from the list.
  EXPECT_FALSE(Child<QWidget>(&d, "fraFlexInColumns")->isEnabled());

  // Choosing the stored format fills the grid with its columns, which is five rows for this
  // format.
  Select(&d, "cmbFlexInFormats", "PNEZD Comma");
  auto* grid = Child<QTableWidget>(&d, "grdFlexIn");
  ASSERT_EQ(grid->rowCount(), 5);
  EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Column Order");
  EXPECT_TRUE(Child<QWidget>(&d, "fraFlexInColumns")->isEnabled());

  // Without a coordinate system OK refuses and focuses the list.
  d.show();
  // The dialog is shown and made the active window before OK, so the focus check has a window to
  // look in.
  QApplication::setActiveWindow(&d);
  Click(&d, "cmdFlexInOK");
  // Take removes the recorded box from the scripted UI. The refusal also leaves the work area
  // without any points read.
  EXPECT_EQ(Take(ui), "E Specify Coordinate System: You must specify a Coordiante System.");
  EXPECT_EQ(QApplication::focusWidget(), Child<QComboBox>(&d, "cmbFlexInCS"));
  EXPECT_TRUE(work.InputPoints.empty());
}

TEST_F(FlexDialogsTest, FlexOutGridKeysAndHeaderBox) {
  FlexOutDialog d(ui, app.path(), work, settings, app.file("out.csv"));
  auto* header = Child<QCheckBox>(&d, "chkFlexOutHeader");
  auto* prefix = Child<QLineEdit>(&d, "txtFlexOutHeader");
  EXPECT_FALSE(prefix->isEnabled());
  header->setChecked(true);
  // Ticking the header box enables both the prefix text box and its label.
  EXPECT_TRUE(prefix->isEnabled() && Child<QWidget>(&d, "lblFlexOutHeader")->isEnabled());

  // With the plane coordinate type, emitting activated (as a user pick would) adds each named
  // column as a grid row, in the order picked.
  Select(&d, "cmbFlexOutCoordType", "Plane");
  auto* columns = Child<QComboBox>(&d, "cmbFlexOutColumns");
  for (const char* name : {"Point ID", "Northing"})
    emit columns->activated(columns->findText(name));
  auto* grid = Child<QTableWidget>(&d, "grdFlexOut");
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Decimal Places");
  // The first row is Point ID. The test expects a plain 3 in its Decimal Places cell to bring up
  // the information box, and the keypad 3 that follows to be what the cell holds in the end.
  grid->setCurrentCell(0, 2);
  QTest::keyClick(grid, Qt::Key_3);
  EXPECT_EQ(Take(ui).substr(0, 32), "I Decimal Places Not Applicable:");  // text: FlexFormTest
  QTest::keyClick(grid, Qt::Key_3, Qt::KeypadModifier);
  grid->setCurrentCell(1, 1);
  // Backspace empties the second row's second cell before 4 is typed. The changed flag shows that
  // the grid edits reached the form logic.
  QTest::keyClick(grid, Qt::Key_Backspace);
  QTest::keyClick(grid, Qt::Key_4);
  EXPECT_EQ(grid->item(0, 2)->text() + "|" + grid->item(1, 1)->text(), "3|4");
  EXPECT_TRUE(d.form().changed());
}

TEST_F(FlexDialogsTest, TheEngineSeamOpensTheDialogAndCancelFails) {
  AppContext ctx(ui, app.path());
  ctx.settings = &settings;
  QtEngineDialogs dialogs(ui);
  bool seen = false;
  // flexOut runs the dialog modally, so this 50 ms single shot fires inside the dialog's own event
  // loop. It records whether the modal widget is the FlexOut form, then presses Cancel so that the
  // call returns.
  QTimer::singleShot(50, [&] {
    QWidget* w = QApplication::activeModalWidget();
    seen = w && w->objectName() == "frmFlexOut";
    if (w) Click(w, "cmdFlexOutCancel");
  });
  // Cancel makes flexOut return false and leaves no output file behind.
  EXPECT_FALSE(dialogs.flexOut(ctx, app.file("out.csv")));
  EXPECT_TRUE(seen);
  EXPECT_FALSE(std::filesystem::exists(app.file("out.csv")));
}

}  // namespace
}  // namespace zv
