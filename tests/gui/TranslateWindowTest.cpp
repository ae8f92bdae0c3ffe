// The window shows the state of its logic (tested on its own) and calls it.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "app/AppContext.h"
#include "app/dialogs/TranslateWindow.h"
#include "platform/ScriptedUi.h"
#include "support/TempDir.h"
#include "support/TranslateFolder.h"
#include "support/Widgets.h"

namespace zv {
namespace {

using namespace test;

// The context is built on the scripted UI and the temporary folder. TranslateFolder then fills the
// folder and returns an input file path. The window is declared last so that ctx exists when it is
// built, and it is started in the constructor body.
class TranslateWindowTest : public ::testing::Test {
 protected:
  TranslateWindowTest() : ctx(ui, dir.path()) {
    input = TranslateFolder(dir, ctx);
    w.start();
  }

  void select(const char* list, const std::string& item) {
    Select(&w, list, QString::fromStdString(item));
  }
  // Returns the text of the named line edit as a standard string.
  std::string text(const char* box) { return Text(&w, box).toStdString(); }

  // Whether each location group is enabled.
  std::string groups() {
    std::string s;
    // Gives one digit per group in input, output, action order. For example, "110" means the input
    // and output groups are enabled and the action group is not.
    for (const char* box : {"txtInputLocation", "txtOutputLocation", "txtActionLocation"})
      s += Child<QWidget>(&w, box)->isEnabled() ? "1" : "0";
    return s;
  }

  test::TempDir dir;
  ScriptedUi ui;
  AppContext ctx;
  std::string input;
  TranslateWindow w{ctx};
};

// The cascade, the checks and their texts: TranslateLogicTest; a run from the
// keyboard: tests/scenarios/translate-errors.sh and translate-and-view.sh.
TEST_F(TranslateWindowTest, ListsCascadeAndLocationGroupsFollowTheChoices) {
  // When the window starts, focus is on the input type list.
  EXPECT_EQ(w.focusWidget(), Child<QComboBox>(&w, "cmbInputType"));
  EXPECT_EQ(groups(), "110");
  // A CTL output enables the action group and fills in the default translation file from the
  // TRNFiles folder.
  select("cmbOutputType", kCtl);
  EXPECT_EQ(groups(), "111");
  EXPECT_EQ(text("txtActionLocation"), dir.file("TRNFiles/CODES.TRN"));
  select("cmbInputType", kManual);
  // Manual input disables all three groups.
  EXPECT_EQ(groups(), "000");
  select("cmbInputType", kPac);
  // A PAC input points the input box at the data folder, with a trailing slash.
  EXPECT_EQ(text("txtInputLocation"), dir.file("data/"));
}

TEST_F(TranslateWindowTest, OkRunsWhatTheBoxesHoldAndCancelRecordsClosingDoesNot) {
  // Fill sets several boxes at once, written as name=value pairs separated by "|".
  Fill(&w, "txtInputLocation=" + input + "|txtOutputLocation=" + dir.file("DATA/JOB.CTL"));
  Click(&w, "cmdTranslateOK");
  EXPECT_EQ(ui.boxes.at(0).title, "Incompatible Files");
  EXPECT_EQ(text("txtOutputLocation"), dir.file("DATA/JOB.CTL"));  // kept as typed
  // The output can be drawn once it exists.
  Fill(&w, "txtOutputLocation=" + dir.file("out/job.pac"));
  EXPECT_FALSE(Child<QPushButton>(&w, "cmdPlanView")->isEnabled());
  // With a .pac output the run succeeds. The plan view button becomes enabled and the window stays
  // open.
  Click(&w, "cmdTranslateOK");
  EXPECT_TRUE(Child<QPushButton>(&w, "cmdPlanView")->isEnabled() && w.isVisible());

  QSignalSpy ended(&w, &TranslateWindow::ended);
  Click(&w, "cmdTranslateCancel");
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(ended.count(), 1);
  // remove returns true only if the file existed, so Cancel must have written the configuration.
  // The second window is opened and closed without Cancel and must not write it again.
  EXPECT_TRUE(std::filesystem::remove(dir.file("Quorvane.cfg")));
  TranslateWindow again(ctx);
  again.start();
  again.close();
  EXPECT_FALSE(std::filesystem::exists(dir.file("Quorvane.cfg")));
}

TEST_F(TranslateWindowTest, BrowseAndEditButtonsReachTheBoxes) {
  select("cmbOutputType", kCtl);
  // The scripted UI hands out these answers in order, one to each browse button clicked below.
  ui.files = {dir.file("data/other.ctl"), dir.file("out/x.ctl"), dir.file("TRNFiles/B.TRN")};
  for (const char* button : {"cmdInputBrowse", "cmdOutputBrowse", "cmdActionBrowse"})
    Click(&w, button);
  EXPECT_EQ(
      text("txtInputLocation") + "|" + text("txtOutputLocation") + "|" + text("txtActionLocation"),
      dir.file("data/other.ctl") + "|" + dir.file("out/x.ctl") + "|" + dir.file("TRNFiles/B.TRN"));
  // Picking a translation file by browsing clears the default box.
  EXPECT_FALSE(Child<QCheckBox>(&w, "chkActionDefault")->isChecked());
  const auto& dialog = ui.fileDialogs.at(2);
  // The third dialog is the action browse. Its filter is passed exactly as written, including the
  // "|*.trn" part, and it opens in the TRNFiles folder.
  EXPECT_EQ(dialog.title + "|" + dialog.filter + "|" + dialog.folder,
            "Select a Configuration File:|Translation/Filter Files (*.TRN)|*.trn|" +
                dir.file("TRNFiles"));
  // Points the action at a file outside TRNFiles before Edit is pressed; Edit then records exactly
  // one box.
  w.updateConfigFile("/elsewhere/C.TRN");
  Click(&w, "cmdActionEdit");
  EXPECT_EQ(ui.boxes.size(), 1u);  // the text: TranslateLogicTest
}

}  // namespace
}  // namespace zv
