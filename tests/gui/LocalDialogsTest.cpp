// The grid-to-local and local-to-grid dialogs over their logic (tested on
// its own): control names, enabling, presets, Enter in a list, focus after a
// refusal, and the request OK hands to the tool.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <cmath>

#include "platform/ScriptedUi.h"
#include "support/TempDir.h"
#include "support/Widgets.h"
#include "tools/dialogs/GridToLocalDialog.h"
#include "tools/dialogs/LocalToGridDialog.h"

namespace zv {
namespace {

using namespace test;

TEST(LocalDialogs, GridToLocalEnablesTheChosenBoxAndSendsItsText) {
  ScriptedUi ui;
  std::vector<GridToLocalRequest> runs;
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
  Click(&dialog, "optUserDefined");
  EXPECT_FALSE(point->isEnabled());
  EXPECT_EQ(point->text(), "");
  QTest::keyClicks(factor, "0.99x");
  Click(&dialog, "cmdOK");  // refused (the texts: LocalizationTest)
  EXPECT_EQ(dialog.focusWidget(), factor);
  EXPECT_TRUE(runs.empty());

  factor->clear();
  QTest::keyClicks(factor, "0.9999");
  Click(&dialog, "cmdOK");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(std::to_string(runs[0].mode) + runs[0].modeText, "20.9999");
  // The console centred below the dialog.
  const QRect frame = dialog.frameGeometry();
  EXPECT_EQ(runs[0].consoleLeft, std::lround(frame.x() + frame.width() / 2.0) - 320);
  EXPECT_EQ(runs[0].consoleTop, frame.y() + frame.height());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(LocalDialogs, LocalToGridPresetsTheRecordedReference) {
  test::TempDir app;
  app.write("Pintrel/zones.txt", "# zones\r\n0401 California Zone 1\r\n4802 Wisconsin\r\n");
  ScriptedUi ui;
  std::vector<LocalToGridRequest> runs;
  LocalToGridDialog dialog(ui, app.path(), {"1983", "4802", ""}, "in.ctl", "out.ctl",
                           [&](const LocalToGridRequest& r) {
                             runs.push_back(r);
                             return false;  // the tool failed: the dialog stays
                           });
  dialog.show();
  auto* zones = Child<QComboBox>(&dialog, "cmbZones");
  auto* factor = Child<QLineEdit>(&dialog, "txtCombinedFactor");
  EXPECT_EQ(Child<QComboBox>(&dialog, "cmbHorDatum")->currentText() + "|" + zones->currentText() +
                "|" + factor->text(),
            "NAD 1983|4802 Wisconsin|");

  Click(&dialog, "cmdOK");  // no factor: refused
  EXPECT_EQ(dialog.focusWidget(), factor);
  ui.boxes.clear();

  // Enter selects the entry of the number typed.
  zones->lineEdit()->selectAll();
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
