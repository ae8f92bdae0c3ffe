// The routines of the dispatcher and of the Translate window. The external
// tools of the Pintrel folder, played by small shell scripts that keep a copy
// of the job file they were given: the jobs, their routines and the runner
// beneath. The routines that open the Coordinate Conversion dialog:
// "MultiPoint" from the window and the manual mode of the batch exchange
// ("SinglePoint" from the window: tests/scenarios/coordinate-conversion.sh).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/AppContext.h"
#include "app/Dispatcher.h"
#include "app/ToolJobs.h"
#include "app/WindowRoutines.h"
#include "geodesy/NgsTestSupport.h"
#include "platform/Process.h"
#include "platform/ScriptedUi.h"
#include "support/Boxes.h"
#include "support/TempDir.h"
#include "support/TranslateFolder.h"
#include "survey/SurveyFiles.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using namespace test;

// A UI without editor windows.
struct NoEditorUi : ScriptedUi {
  bool openEditor(const std::string&, const std::string&, EditorMode) override { return false; }
};

class ToolJobsTest : public ::testing::Test {
 protected:
  ToolJobsTest() { fs::create_directories(pintrel); }

  // A tool that keeps its job file as <tool>.job and its working folder as
  // <tool>.cwd in the capture folder, then runs the extra shell lines.
  void tool(const std::string& name, const std::string& extra = "") {
    const std::string path = app.write(
        "Pintrel/" + name, "#!/bin/sh\ncp TRANS.JOB '" + capture.file(name + ".job") +
                               "'\npwd > '" + capture.file(name + ".cwd") + "'\n" + extra);
    ::chmod(path.c_str(), 0755);
  }
  std::string job(const std::string& name) const { return ReadFile(capture.file(name + ".job")); }
  bool ran(const std::string& name) const { return fs::exists(capture.file(name + ".job")); }
  // The program run through the dispatcher, from input to out.txt.
  bool translate(const std::string& program, const std::string& configuration = "") {
    const std::string def = work.write("job.uti", CrLf({program, "", "in", "out"}));
    fs::remove(output);
    return Translate(ctx, {def, input, output, configuration});
  }
  // The program run as the Translate window runs it, viewing its output.
  bool window(const std::string& program, const std::string& configuration = "",
              AppContext* context = nullptr) {
    WindowRun w{
        context ? *context : ctx, {input, output, configuration, "", kCtl, ""}, false, {}, {}};
    w.ctx.startup.viewOutput = true;
    return FindWindowRoutine(program)->run(w);
  }

  test::TempDir app, work, capture;
  const std::string pintrel = app.file("Pintrel");
  ScriptedUi ui;
  AppContext ctx{ui, app.path()};
  ToolPlace place = PintrelPlace(app.path());
  std::string input = work.write("in.txt", "x\r\n");
  std::string output = work.file("out.txt");
  std::string trn = work.write("CODES.TRN", "a\r\n");
};

TEST_F(ToolJobsTest, JobFilesHoldTheLinesEachToolReads) {
  for (const char* name : {"CONVERT.EXE", "EXTRACT.EXE", "PCPT2PI.EXE", "PI2PCPT.EXE", "SORT.EXE"})
    tool(name);
  ASSERT_TRUE(ConvertToolJob(ui, input, output, "/cfg/CODES.TRN", place));
  EXPECT_EQ(job("CONVERT.EXE"), CrLf({input, output, "/cfg/CODES"}));
  // The tool runs in its own folder: a relative configuration reaches it
  // as an absolute path.
  ASSERT_TRUE(ConvertToolJob(ui, input, output, "cfg/CODES.TRN", place));
  EXPECT_EQ(job("CONVERT.EXE"), CrLf({input, output, (fs::current_path() / "cfg/CODES").string()}));
  ASSERT_TRUE(ExtractToolJob(ui, input, output, "/cfg/PICK.TRN", false, place));
  EXPECT_EQ(job("EXTRACT.EXE"), CrLf({input, output, "/cfg/PICK", "N"}));  // "Y": below

  // SORT gets its output path as given: no empty file is made for it, and
  // a path that does not exist still reaches the tool.
  const std::string sorted = work.file("sorted output.ctl");
  ASSERT_TRUE(SortToolJob(ui, input, sorted, place));
  EXPECT_EQ(job("SORT.EXE"), CrLf({input, sorted}));
  EXPECT_FALSE(fs::exists(sorted));
  // PI2PCPT gets an empty output file so that the tool has its path; a
  // relative input reaches it as an absolute one, a missing one as "".
  ASSERT_TRUE(Pi2PcptToolJob(ui, input, work.file("made.ali"), place));
  EXPECT_EQ(job("PI2PCPT.EXE"), CrLf({input, work.file("made.ali")}));
  EXPECT_EQ(fs::file_size(work.file("made.ali")), 0u);
  ASSERT_TRUE(Pi2PcptToolJob(ui, "no-such.ali", work.file("made.ali"), place));
  EXPECT_EQ(job("PI2PCPT.EXE"), CrLf({"", work.file("made.ali")}));

  // The tools run in the job folder and leave no job file behind; the
  // program's own current folder does not move.
  const fs::path before = fs::current_path();
  ASSERT_TRUE(Pcpt2PiToolJob(ui, input, work.file("new.ali"), place));
  EXPECT_EQ(ReadFile(capture.file("PCPT2PI.EXE.cwd")), fs::canonical(pintrel).string() + "\n");
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_FALSE(fs::exists(pintrel + "/TRANS.JOB"));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ToolJobsTest, LlevWritesTheLimitAndMovesItsResultToTheOutput) {
  // The tool writes <input without "lev">prj next to the input.
  tool("LLEV.EXE",
       "in=$(head -n 1 TRANS.JOB | tr -d '\\r')\nprintf 'levelled\\r\\n' > \"${in%lev}prj\"\n");
  const std::string lev = work.write("run.lev", "x\r\n"), result = work.file("result.prj");
  ASSERT_TRUE(LlevToolJob(ui, lev, result, 0, place));
  EXPECT_EQ(job("LLEV.EXE"), CrLf({lev, "0"}));
  EXPECT_EQ(ReadFile(result), "levelled\r\n");
  EXPECT_FALSE(fs::exists(work.file("run.prj")));
  // An output naming the tool's result itself keeps it (a copy onto itself
  // followed by the delete would lose it).
  ASSERT_TRUE(LlevToolJob(ui, lev, work.file("run.prj"), 0, place));
  EXPECT_EQ(ReadFile(work.file("run.prj")), "levelled\r\n");
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ToolJobsTest, LlevWithoutResultIsReportedAndTheInputKept) {
  tool("LLEV.EXE");
  // An input ending in "prj" is where the result would be: it is no result.
  for (const char* name : {"run.lev", "run.prj"}) {
    const std::string lev = work.write(name, "x\r\n");
    EXPECT_FALSE(LlevToolJob(ui, lev, output, 0, place));
    EXPECT_EQ(Take(ui),
              "E VORN Zurevazidu: LLEV.EXE left no result file '" + work.file("run.prj") + "'.");
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(ReadFile(lev), "x\r\n");
  }
}

TEST_F(ToolJobsTest, MissingOrUnstartableToolStopsTheRunByName) {
  // Every tool stops the window's run by name, without completion or output.
  for (const char* program : {"CONVERT.EXE", "PCPT2PI.EXE", "PI2PCPT.EXE", "EXTRACT.EXE",
                              "CTL2ARE.EXE", "ALI2FLA.EXE", "LLEV.EXE", "SORT.EXE"}) {
    EXPECT_FALSE(window(program, trn)) << program;
    const std::string boxes = Take(ui);
    EXPECT_TRUE(boxes.ends_with(std::string("E Program Not Found: The program '") + program +
                                "' was not found in '" + pintrel + "'."))
        << boxes;
  }
  EXPECT_TRUE(ui.editors.empty());
  EXPECT_FALSE(translate("PCPT2PI.EXE"));  // the dispatcher alike
  EXPECT_EQ(ui.boxes.back().title, "Program Not Found");

  // Present but not executable: the start fails, the job file and the
  // empty output made for the tool go anyway.
  app.write("Pintrel/PI2PCPT.EXE", "not a program");
  EXPECT_FALSE(Pi2PcptToolJob(ui, input, output, place));
  EXPECT_EQ(ui.boxes.back().text,
            "The program '" + pintrel + "/PI2PCPT.EXE' could not be started: Permission denied");
  EXPECT_FALSE(fs::exists(pintrel + "/TRANS.JOB"));
  EXPECT_FALSE(fs::exists(output));
}

// The Local.EXE jobs: written and run by the window, with the built tool,
// in LocalToolTest.WindowRunsTheBuiltToolAndShowsItsReportOrMessage.

TEST_F(ToolJobsTest, DispatcherShowsTheToolReports) {
  tool("CONVERT.EXE", "printf 'XX\\r\\n' > Convert.out\n");
  ASSERT_TRUE(translate("CONVERT.EXE", trn));
  EXPECT_EQ(Take(ui), "I VORN Zurevazidu: The following codes had no match.");
  EXPECT_EQ(ui.viewed, std::vector<std::string>{"Out File (*.OUT): " + pintrel + "/Convert.out"});
  EXPECT_TRUE(fs::exists(pintrel + "/Convert.out"));  // the unmatched codes stay
  // SORT's free point numbers are shown and deleted.
  tool("SORT.EXE", "printf '1-99\\r\\n' > PTNUM.INF\n");
  ASSERT_TRUE(translate("SORT.EXE"));
  EXPECT_EQ(ui.viewed.back(), "Available Point Numbers: " + pintrel + "/PTNUM.INF");
  EXPECT_FALSE(fs::exists(pintrel + "/PTNUM.INF"));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ToolJobsTest, DispatcherAsksBeforeExtractAndLlev) {
  tool("EXTRACT.EXE");
  tool("LLEV.EXE", "printf 'r' > \"" + work.file("in.prj") + "\"\n");
  const std::string pick = work.write("PICK.TRN", "a\r\n");
  ui.answers.push_back(Answer::Yes);
  ASSERT_TRUE(translate("EXTRACT.EXE", pick));
  EXPECT_EQ(ui.boxes.back().title + "|" + ui.boxes.back().text,
            "Any Match?|Is extract by any match?");
  EXPECT_EQ(ui.boxes.back().buttons, Buttons::YesNo);
  EXPECT_EQ(job("EXTRACT.EXE"), CrLf({input, output, work.file("PICK"), "Y"}));

  ui.inputs = {std::string("12a")};
  EXPECT_FALSE(translate("LLEV.EXE"));
  EXPECT_EQ(ui.boxes.back().text, "You must enter a numeric point number.");
  EXPECT_EQ(ui.inputPrompts.back(),
            "Enter Point Number: Upper limit point number used to exclude points from VORN "
            "Project File:");
  EXPECT_FALSE(ran("LLEV.EXE"));
  ui.inputs = {std::nullopt};  // Cancel counts as 0
  ASSERT_TRUE(translate("LLEV.EXE"));
  EXPECT_EQ(job("LLEV.EXE"), CrLf({input, "0"}));
  EXPECT_EQ(ReadFile(output), "r");
}

TEST_F(ToolJobsTest, WindowShowsUnmatchedCodesInsteadOfCompletion) {
  const std::string report = pintrel + "/Convert.out";
  tool("CONVERT.EXE", "[ -f make-report ] && printf 'XX\\r\\n' > Convert.out\nexit 0\n");
  // No report: the usual completion and the output in a viewer.
  ASSERT_TRUE(window("CONVERT.EXE", trn));
  EXPECT_EQ(Take(ui), "I VORN Zurevazidu: Translation Complete.");
  EXPECT_EQ(ui.editors, std::vector<std::string>{"viewer: " + kCtl + ": " + output});

  // A report: its message and the report in a viewer, no completion and no
  // output; the report is gone afterwards.
  app.write("Pintrel/make-report", "");
  ui.editors.clear();
  ASSERT_TRUE(window("CONVERT.EXE", trn));
  EXPECT_EQ(ui.onlyText(), "The following codes had no match.");
  EXPECT_EQ(ui.editors, std::vector<std::string>{"viewer: Out File (*.OUT): " + report});
  EXPECT_FALSE(fs::exists(report));

  // A report no window could show is kept.
  NoEditorUi bare;
  AppContext bareCtx(bare, app.path());
  ASSERT_TRUE(window("CONVERT.EXE", trn, &bareCtx));
  EXPECT_EQ(bare.onlyText(), "The following codes had no match.");
  EXPECT_EQ(ReadFile(report), "XX\r\n");
}

TEST_F(ToolJobsTest, WindowSortNeedsItsPointNumberReport) {
  const std::string report = pintrel + "/PTNUM.INF";
  tool("SORT.EXE", "[ -f make-report ] && printf '1-99\\r\\n' > PTNUM.INF\nexit 0\n");
  ASSERT_FALSE(window("SORT.EXE"));
  EXPECT_EQ(Take(ui), "I VORN Zurevazidu: The Translation appears to have failed.");
  EXPECT_TRUE(ui.editors.empty());

  // Completion, the output (made by the tool), then the free point numbers.
  app.write("Pintrel/make-report", "");
  work.write("out.txt", "sorted\r\n");
  ASSERT_TRUE(window("SORT.EXE"));
  EXPECT_EQ(ui.onlyText(), "Translation Complete.");
  EXPECT_EQ(ui.editors, (std::vector<std::string>{"viewer: " + kCtl + ": " + output,
                                                  "viewer: Available Point Numbers: " + report}));
  EXPECT_FALSE(fs::exists(report));
}

// The refusal's text (CheckConfiguration):
// TranslateLogicTest.ReplaceChecksItsConfigurationAndStoresTheDefault. The
// question that follows for EXTRACT: DispatcherAsksBeforeExtractAndLlev and
// tests/scenarios/translate-errors.sh.
TEST_F(ToolJobsTest, WindowNeedsAConfigurationForConvertAndExtract) {
  for (const char* program : {"EXTRACT.EXE", "CONVERT.EXE"}) {
    tool(program);
    ASSERT_FALSE(window(program)) << program;
    EXPECT_FALSE(ran(program));
  }
  EXPECT_EQ(ui.boxes.size(), 2u);
}

// Records how the dialog was opened; accepts with UTM 16N metres, or cancels.
class ScriptedDialogs : public EngineDialogs {
 public:
  bool coordinateConversion(AppContext& ctx, ConversionState& state, bool presetInput) override {
    const ConversionSettings& s = state.settings;
    calls.push_back(std::string(state.singlePoint ? "single " : "file ") +
                    (presetInput ? "preset " : "") + s.inputCoordinateSystem + "|" + s.inputZone +
                    "|" + s.inputHorizontalUnits + "|" + std::to_string(state.points.size()));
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
  ConversionRoutinesTest() : ctx(ui, dir.path()) {
    test::InstallCatalogs(dir.path());
    ctx.dialogs = &dialogs;
  }
  bool runWindow(const std::string& program, const std::string& inType, const std::string& outType,
                 const std::string& out) {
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
  struct Case {
    std::string in, out;
    bool accept, done;
    std::string box;  // "text|title"
  } cases[] = {
      {kCtl, "NGS Data Sheets (*.DS)", true, false,
       "Can not write the reprojected file to NGS Data Sheets (*.DS)|Invalid Format"},
      {"User-Defined ASCII Files (*.*)", kCtl, true, false,
       "Can not reproject User-Defined ASCII Files (*.*)|Invalid Format"},
      {kCtl, kCtl, false, false, ""},  // the dialog cancelled: nothing written
      {kCtl, kPrj, true, true, "Translation Complete.|VORN Zurevazidu"},
  };
  const std::string out = dir.file("out.file");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in + " to " + c.out);
    ui.boxes.clear();
    dialogs.calls.clear();
    dialogs.accept = c.accept;
    fs::remove(out);
    EXPECT_EQ(runWindow("MultiPoint", c.in, c.out, out), c.done);
    EXPECT_EQ(ui.boxes.empty() ? "" : ui.onlyText() + "|" + ui.boxes[0].title, c.box);
    EXPECT_EQ(fs::exists(out), c.done);
    EXPECT_EQ(dialogs.calls.size(), c.in == kCtl ? 1u : 0u);
  }
  EXPECT_EQ(dialogs.calls.at(0),
            "file preset State Plane 1983|Wisconsin Central 4802|U.S. Survey Feet|12");
  // The project file holds the converted point under the output reference.
  WorkArea back;
  ASSERT_TRUE(ReadProjectFile(ui, back, out));
  EXPECT_EQ(back.InputHeader.ProjectLine + "|" + back.InputHeader.Zone,
            "PR:Main Street Reconstruction, Stevens Point - Job 2026-117|Zone 16N");
  ASSERT_EQ(back.InputPoints.size(), 12u);  // their coordinates: coordinate-conversion.sh
}

// The answer of a window that cancels, and the letter case of "Automatic":
// BatchExchangeTest.ManualModeNeedsTheConversionWindow.
TEST_F(ConversionRoutinesTest, ManualBatchModeOffersTheRequestAsTheInputSide) {
  dir.write("tccin.tmp", CrLf({"Caller", "1", "Manual", "Plane", "State Plane 1983",
                               "Wisconsin Central 4802", "83", "88", "F", "F", "Orthometric", "",
                               "CP1,247795.6047,2072520.8575,1102.34,,,"}));
  EXPECT_TRUE(Translate(ctx, {"", "tccin.tmp", "tccout.tmp", ""}));
  EXPECT_EQ(dialogs.calls, std::vector<std::string>{"file preset State Plane 1983|Wisconsin "
                                                    "Central 4802|U.S. Survey Feet|1"});
  EXPECT_NE(ReadFile(dir.file("tccout.tmp")).find("\r\nManual\r\n"), std::string::npos);
}

// An answer of an earlier run must not pass for this run's.
TEST_F(ConversionRoutinesTest, BatchExchangeRemovesAnOldAnswer) {
  const std::string answer = dir.write("tccout.tmp", "an answer of an earlier run\r\n");
  EXPECT_FALSE(Translate(ctx, {"", "tccin.tmp", "tccout.tmp", ""}));  // no tccin.tmp
  EXPECT_FALSE(fs::exists(answer));
}

// The working folder and a program that cannot start:
// JobFilesHoldTheLinesEachToolReads, MissingOrUnstartableToolStopsTheRunByName.
TEST(ProcessTest, ReportsTheExitStatus) {
  const ProcessResult r = RunAndWait("/bin/sh", {"-c", "exit 3"}, "", {});
  EXPECT_TRUE(r.started && r.exitCode == 3);
}

}  // namespace
}  // namespace zv
