// The routines that open the Coordinate Conversion dialog: "MultiPoint" from
// the window, and the manual mode of the batch exchange. "SinglePoint" from the
// window: tests/scenarios/coordinate-conversion.sh.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/AppContext.h"
#include "app/Dispatcher.h"
#include "app/WindowRoutines.h"
#include "geodesy/NgsTestSupport.h"
#include "platform/ScriptedUi.h"
#include "support/TempDir.h"
#include "survey/SurveyFiles.h"

namespace zv {
namespace {

using namespace test;

// Records how the dialog was opened; accepts with UTM 16N metres, or cancels.
class ScriptedDialogs : public EngineDialogs {
 public:
  // Logs each opening as "single" or "file", then "preset " if the input was preset, then
  // system|zone|units|point count. On accept, it sets a UTM 16N metre output, keeps the input
  // datums and returns what ConvertPoints returns.
  bool coordinateConversion(AppContext& ctx, ConversionState& state, bool presetInput) override {
    const ConversionSettings& s = state.settings;
    calls.push_back(std::string(state.singlePoint ? "single " : "file ") +
                    (presetInput ? "preset " : "") + s.inputCoordinateSystem + "|" + s.inputZone +
                    "|" + s.inputHorizontalUnits + "|" + std::to_string(state.points.size()));
    // Cleared before the accept test, so a cancelled call never carries an earlier acceptance.
    state.accepted = false;
    if (!accept) return false;
    state.settings.outputCoordinateSystem = "UTM NAD 83";
    state.settings.outputZone = "Zone 16N";
    state.settings.outputHorizontalDatum = s.inputHorizontalDatum;
    state.settings.outputVerticalDatum = s.inputVerticalDatum;
    state.settings.outputHorizontalUnits = state.settings.outputVerticalUnits = "Meters";
    state.accepted = ConvertPoints(ctx.ui, ctx.appFolder, state);
    return state.accepted;
  }
  bool enterPoint(const ManualEntrySetup&, SurveyPoint&) override { return false; }
  void showReport(const std::string&) override {}

  bool accept = true;
  std::vector<std::string> calls;
};

class ConversionRoutinesTest : public ::testing::Test {
 protected:
  // dir and ui are declared before ctx, so both exist when ctx is built here; the catalogs go into
  // the same folder.
  ConversionRoutinesTest() : ctx(ui, dir.path()) {
    test::InstallCatalogs(dir.path());
    ctx.dialogs = &dialogs;
  }
  bool runWindow(const std::string& program, const std::string& inType, const std::string& outType,
                 const std::string& out) {
    // The action "Reproject" and an empty configuration; the window's output viewing is not set
    // here.
    WindowRun run{ctx, {input, out, "", inType, outType, "Reproject"}, false, {}, {}};
    return FindWindowRoutine(program)->run(run);
  }
  test::TempDir dir;
  ScriptedUi ui;
  ScriptedDialogs dialogs;
  AppContext ctx;
  // Twelve points of Wisconsin Central in U.S. survey feet.
  std::string input = dir.write("job.ctl", ReadFile(ZV_SOURCE_DIR "/appdata/samples/sample.ctl"));
};

TEST_F(ConversionRoutinesTest, MultiPointWritesEveryReprojectionTypeAndRefusesTheOthers) {
  const std::string kCtl = "VORN Control Files (*.CTL)";
  // box and title are the first message box's text and title, both empty when no box is expected.
  struct Case {
    std::string in, out;
    bool accept, done;
    std::string box, title;
  } cases[] = {
      {kCtl, "NGS Data Sheets (*.DS)", true, false,
       "Can not write the reprojected file to NGS Data Sheets (*.DS)", "Invalid Format"},
      {"User-Defined ASCII Files (*.*)", kCtl, true, false,
       "Can not reproject User-Defined ASCII Files (*.*)", "Invalid Format"},
      {kCtl, kCtl, false, false, "", ""},  // the dialog cancelled: nothing written
      {kCtl, "VORN Project Files (*.PRJ)", true, true, "Translation Complete.", "VORN Zurevazidu"},
  };
  const std::string out = dir.file("out.file");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in + " to " + c.out);
    ui.boxes.clear();
    dialogs.calls.clear();
    dialogs.accept = c.accept;
    // Removed first, so the existence check below shows only what this case wrote.
    std::filesystem::remove(out);
    EXPECT_EQ(runWindow("MultiPoint", c.in, c.out, out), c.done);
    // Joins the only box's text with its title; no box compares as "".
    EXPECT_EQ(ui.boxes.empty() ? "" : ui.onlyText() + "|" + ui.boxes[0].title,
              c.box.empty() ? "" : c.box + "|" + c.title);
    EXPECT_EQ(std::filesystem::exists(out), c.done);
    // A CTL input opens the dialog even when its output type is refused afterwards; the
    // user-defined input is refused before any dialog.
    const bool opened = c.in == kCtl;
    EXPECT_EQ(dialogs.calls, opened ? std::vector<std::string>{"file preset State Plane 1983|"
                                                               "Wisconsin Central 4802|U.S. "
                                                               "Survey Feet|12"}
                                    : std::vector<std::string>{});
  }
  // The project file holds the converted point under the output reference.
  WorkArea back;
  // out is the file from the last case, the only one that writes.
  ASSERT_TRUE(ReadProjectFile(ui, back, out));
  EXPECT_EQ(back.InputHeader.ProjectLine + "|" + back.InputHeader.Zone,
            "PR:Main Street Reconstruction, Stevens Point - Job 2026-117|Zone 16N");
  ASSERT_EQ(back.InputPoints.size(), 12u);  // their coordinates: coordinate-conversion.sh
}

// The answer of a window that cancels, and the letter case of "Automatic":
// BatchExchangeTest.ManualModeNeedsTheConversionWindow.
TEST_F(ConversionRoutinesTest, ManualBatchModeOffersTheRequestAsTheInputSide) {
  // The request asks for Manual mode with a State Plane input and one point, so the dialog gets a
  // preset input side holding one point.
  dir.write("tccin.tmp", CrLf({"Caller", "1", "Manual", "Plane", "State Plane 1983",
                               "Wisconsin Central 4802", "83", "88", "F", "F", "Orthometric", "",
                               "CP1,247795.6047,2072520.8575,1102.34,,,"}));
  // An empty definition with the input named tccin.tmp is dispatched as a batch exchange.
  EXPECT_TRUE(Translate(ctx, {"", "tccin.tmp", "tccout.tmp", ""}));
  EXPECT_EQ(dialogs.calls, std::vector<std::string>{"file preset State Plane 1983|Wisconsin "
                                                    "Central 4802|U.S. Survey Feet|1"});
  // The answer keeps the request's mode as its own CRLF line.
  EXPECT_NE(ReadFile(dir.file("tccout.tmp")).find("\r\nManual\r\n"), std::string::npos);
}

}  // namespace
}  // namespace zv
