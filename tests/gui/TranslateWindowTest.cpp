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

class TranslateWindowTest : public ::testing::Test {
 protected:
  TranslateWindowTest() : ctx(ui, dir.path()) {
    input = TranslateFolder(dir, ctx);
    w.start();
  }

  template <typename T>
  T* child(const char* name) {
    return Child<T>(&w, name);
  }
  void select(const char* list, const std::string& item) {
    Select(&w, list, QString::fromStdString(item));
  }
  std::string text(const char* box) { return Text(&w, box).toStdString(); }
  void click(const char* button) { Click(&w, button); }

  // The entries of a list, and whether each location group is enabled.
  QString items(const char* list) { return Items(child<QComboBox>(list)).join(","); }
  std::string groups() {
    std::string s;
    for (const char* box : {"txtInputLocation", "txtOutputLocation", "txtActionLocation"})
      s += child<QWidget>(box)->isEnabled() ? "1" : "0";
    return s;
  }

  test::TempDir dir;
  ScriptedUi ui;
  AppContext ctx;
  std::string input;
  TranslateWindow w{ctx};
};

// The cascade itself: TranslateLogicTest.
TEST_F(TranslateWindowTest, ListsCascadeAndLocationGroupsFollowTheChoices) {
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(w.focusWidget(), child<QComboBox>("cmbInputType"));
  EXPECT_EQ(groups(), "110");
  select("cmbOutputType", kCtl);
  EXPECT_EQ(items("cmbAction"), "Filter,Copy");
  EXPECT_EQ(groups(), "111");
  EXPECT_EQ(text("txtActionLocation"), dir.file("TRNFiles/CODES.TRN"));
  EXPECT_TRUE(child<QCheckBox>("chkActionDefault")->isChecked());
  select("cmbInputType", kManual);
  EXPECT_EQ(groups(), "000");
  select("cmbInputType", kPac);
  EXPECT_EQ(text("txtInputLocation"), dir.file("data/"));
}

TEST_F(TranslateWindowTest, OkChecksWhatTheBoxesHoldThenRunsAndViews) {
  ctx.startup.viewOutput = true;
  Fill(&w, "txtInputLocation=" + dir.file("data/none.ctl"));
  click("cmdTranslateOK");
  Fill(&w, "txtInputLocation=" + input + "|txtOutputLocation=" + dir.file("DATA/JOB.CTL"));
  click("cmdTranslateOK");
  ASSERT_EQ(ui.boxes.size(), 2u);  // the texts: TranslateLogicTest
  EXPECT_EQ(ui.boxes[1].title, "Incompatible Files");
  EXPECT_EQ(text("txtOutputLocation"), dir.file("DATA/JOB.CTL"));  // kept as typed

  const std::string output = dir.file("out/job.pac");
  Fill(&w, "txtOutputLocation=" + output);
  // The output can be drawn once it exists.
  EXPECT_FALSE(child<QPushButton>("cmdPlanView")->isEnabled());
  ui.boxes.clear();
  click("cmdTranslateOK");
  EXPECT_TRUE(child<QPushButton>("cmdPlanView")->isEnabled());
  EXPECT_EQ(ui.onlyText(), "Conversion Complete.");
  EXPECT_NE(ReadFile(output).find("PN:CP2\r\nYY:1100.2500\r\n"), std::string::npos);
  EXPECT_EQ(ui.editors, std::vector<std::string>{"viewer: " + kPac + ": " + output});
  EXPECT_TRUE(w.isVisible());
}

TEST_F(TranslateWindowTest, CancelRecordsTheLastUsedDefinitionClosingDoesNot) {
  QSignalSpy ended(&w, &TranslateWindow::ended);
  select("cmbOutputType", kCtl);
  select("cmbAction", "Copy");
  Fill(&w, "txtInputLocation=" + input + "|txtOutputLocation=" + dir.file("out/copy.ctl"));
  click("cmdTranslateOK");  // the definition that ran is recorded
  click("cmdTranslateCancel");
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(ended.count(), 1);
  EXPECT_EQ(ReadFile(dir.file("Quorvane.cfg")), CrLf({dir.file("UTIFiles/A4.uti")}));
  std::filesystem::remove(dir.file("Quorvane.cfg"));
  TranslateWindow again(ctx);
  again.start();
  again.close();
  EXPECT_FALSE(std::filesystem::exists(dir.file("Quorvane.cfg")));
}

TEST_F(TranslateWindowTest, BrowseAndEditButtonsReachTheBoxes) {
  select("cmbOutputType", kCtl);
  ui.files = {dir.file("data/other.ctl"), dir.file("out/x.ctl"), dir.file("TRNFiles/B.TRN")};
  for (const char* button : {"cmdInputBrowse", "cmdOutputBrowse", "cmdActionBrowse"}) click(button);
  EXPECT_EQ(text("txtInputLocation") + "|" + text("txtOutputLocation"),
            dir.file("data/other.ctl") + "|" + dir.file("out/x.ctl"));
  EXPECT_EQ(text("txtActionLocation"), dir.file("TRNFiles/B.TRN"));
  EXPECT_FALSE(child<QCheckBox>("chkActionDefault")->isChecked());
  ASSERT_EQ(ui.fileDialogs.size(), 3u);
  const auto& dialog = ui.fileDialogs[2];
  EXPECT_EQ(dialog.title + "|" + dialog.filter + "|" + dialog.folder,
            "Select a Configuration File:|Translation/Filter Files (*.TRN)|*.trn|" +
                dir.file("TRNFiles"));
  w.updateConfigFile("/elsewhere/C.TRN");
  click("cmdActionEdit");
  EXPECT_EQ(ui.onlyText(), "The file '/elsewhere/C.TRN' does not exist.");
}

}  // namespace
}  // namespace zv
