// The catalogue of translation definitions, the unattended dispatcher and the
// logic of the Translate window.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <sstream>

#include "app/AppContext.h"
#include "app/Catalogue.h"
#include "app/Dispatcher.h"
#include "app/TranslateLogic.h"
#include "platform/ConsoleUi.h"
#include "platform/Error.h"
#include "platform/ScriptedUi.h"
#include "support/Boxes.h"
#include "support/TempDir.h"
#include "support/TranslateFolder.h"

namespace zv {
namespace {

using namespace test;

// Each definition is written as CR LF lines under UTIFiles of a temporary folder, which the
// catalogue then loads.
class CatalogueTest : public ::testing::Test {
 protected:
  std::string def(const std::string& name, const std::vector<std::string>& lines) {
    return dir.write("UTIFiles/" + name + ".uti", CrLf(lines));
  }
  test::TempDir dir;
  Catalogue cat;
};

// Loads four definitions with overlapping types and checks the bar-terminated lists that the
// queries return.
TEST_F(CatalogueTest, QueriesKeepCatalogueOrderAndLastMatchWins) {
  def("a", {"ConvertFile", "Copy", kCtl, kCtl});
  def("b", {"ConvertFile", "To PAC", kCtl, kPac, "CODES.TRN"});
  def("c", {"Replace", "To PAC", kCtl, kPac, "/filters/x.trn"});
  def("d", {"ConvertFile", "Back", kPac, kCtl});
  def("short", {"ConvertFile", "Broken", kCtl});
  dir.write("UTIFiles/notes.txt", "not a definition\r\n");
  ASSERT_TRUE(cat.load(dir.path()));
  // "short" has only three lines and notes.txt is no .uti file, so only a, b, c and d are loaded.
  ASSERT_EQ(cat.definitions().size(), 4u);
  // A bare configuration name is taken from TRNFiles.
  EXPECT_EQ(cat.definitions()[1].ConfigFile, dir.path() + "/TRNFiles/CODES.TRN");
  // Definition a has no fifth line, so its configuration stays empty rather than pointing into
  // TRNFiles.
  EXPECT_EQ(cat.definitions()[0].ConfigFile, "");

  // One entry per definition, in load order, with duplicates kept and a bar after each one: CTL
  // from a, b and c, then PAC from d.
  EXPECT_EQ(cat.query("Input"), kCtl + "|" + kCtl + "|" + kCtl + "|" + kPac + "|");
  // With CTL as the input, the outputs are CTL from a and PAC from b and c.
  EXPECT_EQ(cat.query("Output", kCtl), kCtl + "|" + kPac + "|" + kPac + "|");
  // Both b and c convert CTL to PAC, so "To PAC" appears twice.
  EXPECT_EQ(cat.query("Action", kCtl, kPac), "To PAC|To PAC|");
  // No definition matches, so the result is an empty string with no bar.
  EXPECT_EQ(cat.query("Action", kCtl, kPrj), "");
  EXPECT_EQ(cat.query("input"), "");  // keywords are case-sensitive

  // Two definitions equal in the three fields: the later one runs.
  EXPECT_EQ(cat.query("ConfigFile", kCtl, kPac, "To PAC"), "/filters/x.trn");
  // The Program field of the same triple also comes from c, the later definition.
  EXPECT_EQ(cat.query("Program", kCtl, kPac, "To PAC"), "Replace");
  // The index is zero-based: 2 is c, the third loaded definition.
  EXPECT_EQ(cat.currentIndex(), 2);
  EXPECT_EQ(cat.query("Program", kCtl, kPrj, "To PAC"), "");
  EXPECT_EQ(cat.currentIndex(), 2);  // a failed query leaves the current one

  // Nothing chosen yet: the first definition is the last used one.
  Catalogue fresh;
  ASSERT_TRUE(fresh.load(dir.path()));
  ASSERT_TRUE(fresh.writeLastUsed(dir.path()));
  // Quorvane.cfg holds the definition's path followed by CR LF.
  EXPECT_EQ(ReadFile(dir.file("Quorvane.cfg")), dir.file("UTIFiles/a.uti") + "\r\n");
}

TEST_F(CatalogueTest, DefaultPathProposesTheStemOnlyWhenTheFileExists) {
  const std::string folder = dir.path() + "/";
  // The extension in either letter case; the exact spelling first.
  for (const char* name : {"JOB7.CTL", "JOB7.ctl", "job8.pac"}) dir.write(name, "AC:PR\r\n");
  // JOB7 has files with both extension cases, and the exact JOB7.CTL wins. No JOB7 file has the
  // PRJ type, so only the folder is proposed. job8.pac is found from the PAC type, but the stem
  // must match its case, so JOB8 gets the folder.
  const std::tuple<const char*, std::string, std::string> cases[] = {
      {"JOB7", kCtl, folder + "JOB7.CTL"},
      {"JOB7", kPrj, folder},
      {"job8", kPac, folder + "job8.pac"},
      {"JOB8", kPac, folder},
  };
  for (const auto& [stem, type, expected] : cases) {
    EXPECT_EQ(DefaultPath(folder, stem, type), expected) << stem << " " << type;
  }
}

// Reuses the catalogue fixture's folder. The five definitions here cover a valid run and each way
// a definition can be refused.
class DispatcherTest : public CatalogueTest {
 protected:
  DispatcherTest() : ctx(ui, dir.path()) {
    def("CTL2PAC", {"ConvertFile", "To PAC", kCtl, kPac});
    def("CTL2PRJ", {"ConvertFile", "To PRJ", kCtl, kPrj});
    // A program name that no routine answers to.
    def("ODD", {"Frobnicate", "Odd", kCtl, kPac});
    // Only two lines, below the four that a definition needs.
    def("SHORT", {"ConvertFile", "Short"});
    // A bare configuration name that exists nowhere.
    def("BARE", {"ConvertFile", "To PAC", kCtl, kPac, "NO-SUCH-CODES.TRN"});
  }
  bool run(const std::string& def, const std::string& in, const std::string& out,
           const std::string& config = "") {
    // The definition is passed as a full path to its .uti file.
    return Translate(ctx, {dir.file("UTIFiles/" + def + ".uti"), in, out, config});
  }
  ScriptedUi ui;
  AppContext ctx;
  std::string input = dir.write("job.ctl", kControl);
  std::string output = dir.file("job.pac");
};

TEST_F(DispatcherTest, RefusalsComeInOrderWithTheirMessages) {
  const std::array<std::string, 6> cases[] = {
      {"NOPE", input, output, "",
       "The specified translation file '" + dir.file("UTIFiles/NOPE.uti") + "' does not exist.",
       "VORN Zurevazidu"},
      {"CTL2PAC", dir.file("missing.ctl"), output, "",
       "The specified input file '" + dir.file("missing.ctl") + "' does not exist.",
       "VORN Zurevazidu"},
      {"CTL2PAC", input, output, dir.file("none.trn"),
       "The specified Translation/Filter file '" + dir.file("none.trn") + "' does not exist.",
       "VORN Zurevazidu"},
      // A bare configuration name resolves against the current folder.
      {"BARE", input, output, "",
       "The specified Translation/Filter file 'NO-SUCH-CODES.TRN' does not exist.",
       "VORN Zurevazidu"},
      {"ODD", input, output, "", "Unknown Translation Routine. Could not perform translation.",
       "Unknown Routine"},
      {"CTL2PRJ", input, dir.file("job.prj"), "", "Can not convert to " + kPrj, "Invalid Format"},
  };
  // The table follows the order of the dispatcher's checks: definition, input, given
  // configuration, the definition's configuration, routine, and output format. Each case gets
  // exactly one box with its own title.
  for (const auto& [def, in, out, config, text, title] : cases) {
    ui.boxes.clear();
    EXPECT_FALSE(run(def, in, out, config)) << text;
    ASSERT_EQ(ui.onlyText(), text);
    // All refusals use the exclamation icon; only the title differs.
    EXPECT_TRUE(ui.boxes[0].title == title && ui.boxes[0].icon == Icon::Exclamation) << text;
  }
  ui.boxes.clear();
  // The short definition is refused before any output file is created.
  EXPECT_FALSE(run("SHORT", input, output));
  EXPECT_NE(ui.onlyText().find("at least four lines"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(output));
  EXPECT_TRUE(run("CTL2PAC", input, output)) << ui.onlyText();
  EXPECT_TRUE(std::filesystem::exists(output));  // its lines: SurveyWriters

  // A reader failing after the overwrite question leaves the old output as it was.
  dir.write("job.pac", "precious\r\n");
  // A control file that the reader refuses.
  std::string bad = dir.write("bad.ctl", CrLf({"AC:PR", "AC:OS", "PN:CP1", "", "YC:1"}));
  ui.boxes.clear();
  // Answers the overwrite question, so the run gets past it to the reader.
  ui.answers.push_back(Answer::Yes);
  EXPECT_FALSE(run("CTL2PAC", bad, output));
  // Two boxes: the overwrite question and the reader's own message.
  ASSERT_EQ(ui.boxes.size(), 2u);  // the question and the reader's own message
  EXPECT_EQ(ui.boxes[1].title, "Invalid VORN Control File");
  // Because the reader failed, the file that the answer would have replaced is left as it was.
  EXPECT_EQ(ReadFile(output), "precious\r\n");
}

// Only the exact lower-case input name "tccin.tmp" marks the exchange call. Upper case or a "./"
// prefix makes it an ordinary translation.
TEST(DispatcherExchangeTest, NamesAreCaseSensitive) {
  EXPECT_TRUE(IsExchangeCall({"", "tccin.tmp", "tccout.tmp", ""}));
  EXPECT_FALSE(IsExchangeCall({"", "TCCIN.TMP", "tccout.tmp", ""}));
  EXPECT_FALSE(IsExchangeCall({"", "./tccin.tmp", "tccout.tmp", ""}));
}

// TranslateFolder builds the definitions and data folders of the window tests and returns the
// input path. load then fills the three cascading lists.
class TranslateLogicTest : public ::testing::Test {
 protected:
  TranslateLogicTest() : ctx(ui, dir.path()), logic(ctx) {
    input = TranslateFolder(dir, ctx);
    EXPECT_TRUE(logic.load());
  }
  // Selects the three entries by name and fills the location boxes.
  void choose(const std::string& in, const std::string& out, const std::string& action,
              const std::string& from = "", const std::string& to = "") {
    // find gives the index of a named entry. Selecting in this order lets each list refill the one
    // below before it is searched.
    logic.selectInputType(logic.inputTypes.find(in));
    logic.selectOutputType(logic.outputTypes.find(out));
    logic.selectAction(logic.actions.find(action));
    // An empty argument keeps the location that the load proposed.
    if (!from.empty()) logic.input.text = from;
    if (!to.empty()) logic.output.text = dir.file(to);
  }

  // "inputs / outputs / actions / enabled boxes configuration", types by
  // their extension and the selected entries starred.
  std::string state() const {
    // Each item is shortened to the three letters after "(*.", so an item ending "(*.CTL)" shows
    // as CTL. Other items are kept whole, and the selected one gets a star.
    auto list = [](const ChoiceList& l) {
      std::string all;
      for (int i = 0; i < int(l.items.size()); ++i) {
        const std::string& item = l.items[i];
        const size_t ext = item.find("(*.");
        all += std::string(i ? "," : "") + (i == l.selected ? "*" : "") +
               (ext == std::string::npos ? item : item.substr(ext + 3, 3));
      }
      return all;
    };
    // The enabled location boxes follow the lists, then the configuration text if there is one,
    // then "default" when the store-default box is ticked.
    return list(logic.inputTypes) + " / " + list(logic.outputTypes) + " / " + list(logic.actions) +
           " /" + (logic.input.enabled ? " in" : "") + (logic.output.enabled ? " out" : "") +
           (logic.configuration.enabled ? " config" : "") +
           (logic.configuration.text.empty() ? "" : " " + logic.configuration.text) +
           (logic.storeDefault ? " default" : "");
  }

  test::TempDir dir;
  ScriptedUi ui;
  AppContext ctx;
  TranslateLogic logic;
  std::string input;
};

TEST_F(TranslateLogicTest, ListsCascadeFromTheCatalogue) {
  const std::string& manual = kManual;
  // Filling a list (empty and repeated entries dropped) selects its first
  // entry, which fills the list below.
  EXPECT_EQ(state(), "*CTL,PAC," + manual + " / *PAC,PRJ,CTL / *To PAC / in out");
  // Choosing CTL as the output refills the actions with Filter selected first. Filter has a
  // configuration, so the box is enabled with the resolved path and the default ticked.
  logic.selectOutputType(logic.outputTypes.find(kCtl));
  // A bare configuration name is found in TRNFiles.
  EXPECT_EQ(state(), "*CTL,PAC," + manual + " / PAC,PRJ,*CTL / *Filter,Copy / in out config " +
                         dir.file("TRNFiles/CODES.TRN") + " default");
  // Copy has no configuration: the box is disabled and emptied, and the default is cleared.
  logic.selectAction(logic.actions.find("Copy"));
  EXPECT_EQ(state(), "*CTL,PAC," + manual + " / PAC,PRJ,*CTL / Filter,*Copy / in out");
  // Another input type starts the cascade again and resets the configuration.
  logic.selectAction(logic.actions.find("Filter"));
  // Switching the input type selects the first PAC output and its first action again.
  logic.selectInputType(logic.inputTypes.find(kPac));
  EXPECT_EQ(state(), "CTL,*PAC," + manual + " / *CTL,PAC / *To CTL,Batch / in out");

  // Manual entry has no locations and skips the file checks: its routine
  // goes to the Coordinate Conversion dialog (none without a display).
  logic.selectInputType(logic.inputTypes.find(kManualEntryType));
  EXPECT_EQ(state(), "CTL,PAC,*" + manual + " / *" + manual + " / *One point /");
  EXPECT_EQ(logic.input.text + logic.output.text, "");
  // Manual entry goes straight to the dialog, which fails without a display.
  EXPECT_FALSE(logic.translate());
  EXPECT_EQ(Boxes(ui),
            "E VORN Zurevazidu: The Coordinate Conversion dialog needs a display "
            "(DISPLAY or WAYLAND_DISPLAY).");
}

TEST_F(TranslateLogicTest, PresetsProposeFolderStemAndExtension) {
  ctx.startup.fileStem = "job";
  // The proposals themselves: CatalogueTest.DefaultPathProposesTheStemOnlyWhenTheFileExists.
  ASSERT_TRUE(logic.load());
  EXPECT_EQ(logic.input.text, dir.file("data/job.ctl"));
  EXPECT_EQ(logic.output.text, dir.file("out/"));  // no out/job.PAC
  // Once out/job.CTL exists, choosing CTL as the output type proposes it.
  dir.write("out/job.CTL", "x");
  logic.selectOutputType(logic.outputTypes.find(kCtl));
  EXPECT_EQ(logic.output.text, dir.file("out/job.CTL"));
}

TEST_F(TranslateLogicTest, ChecksComeInOrderEachWithItsMessage) {
  choose(kCtl, kCtl, "Filter");
  // Everything wrong at first; each step mends one thing.
  logic.inputTypes.selected = logic.outputTypes.selected = logic.actions.selected = -1;
  logic.input.text = logic.output.text = "";
  logic.configuration.text = dir.file("TRNFiles/NONE.TRN");
  const std::string output = dir.file("out/job.CTL");
  // The steps run in order and each one keeps the mends before it, so every translate stops at the
  // next unmet check.
  const std::pair<std::function<void()>, std::string> steps[] = {
      {[] {}, "You must select an input type"},
      {[&] { logic.inputTypes.selected = 0; }, "You must enter an input file location and name."},
      {[&] { logic.input.text = dir.file("data/"); }, "The specified input file does not exist."},
      {[&] { logic.input.text = input; }, "You must select an output type"},
      {[&] { logic.outputTypes.selected = logic.outputTypes.find(kCtl); },
       "You must enter an output file location and name."},
      {[&] { logic.output.text = dir.file("DATA/JOB.ctl"); },
       "The input and output files can not be the same."},
      {[&] { logic.output.text = output; }, "You must select an action type"},
      {[&] { logic.actions.selected = logic.actions.find("Filter"); },
       "The specified translation/filter file does not exist."},
  };
  for (const auto& [mend, message] : steps) {
    ui.boxes.clear();
    mend();
    EXPECT_FALSE(logic.translate());
    // Only the same-file refusal uses the "Incompatible Files" title. Upper-case DATA/JOB.ctl
    // already matches data/job.ctl, so letter case is ignored in that comparison.
    EXPECT_EQ(Boxes(ui), (message.starts_with("The input and output") ? "E Incompatible Files: "
                                                                      : "E VORN Zurevazidu: ") +
                             message);
  }
  // The last step still fails on the configuration, so no output exists at the end.
  EXPECT_FALSE(std::filesystem::exists(output));
}

// Two spellings of one file must not let the output replace the input.
TEST_F(TranslateLogicTest, RefusesTwoNamesOfTheSameFile) {
  // Dot segments in the output path name the input itself, and the run is refused.
  choose(kCtl, kCtl, "Copy", input, "data/../data/./job.ctl");
  EXPECT_FALSE(logic.translate());
  EXPECT_EQ(ui.onlyText(), "The input and output files can not be the same.");
  // A symbolic link to the input, placed in the output folder, is refused in the same way.
  std::filesystem::create_symlink(input, dir.file("out/link.ctl"));
  logic.output.text = dir.file("out/link.ctl");
  EXPECT_FALSE(logic.translate());
  // The input keeps its content after both refusals.
  EXPECT_EQ(ReadFile(input), kControl);
}

TEST_F(TranslateLogicTest, RunsReportTheirEndOrTheirCause) {
  choose(kCtl, kPac, "To PAC", input, "out/job.pac");
  // A successful translate resets this flag.
  ctx.work.ConversionOptionsActive = true;
  int longRuns = 0;
  // The long runner counts its calls and runs the work in place, so the test sees that translate
  // goes through it exactly once.
  logic.setLongRunner([&](const std::function<bool()>& work) {
    ++longRuns;
    return work();
  });
  ASSERT_TRUE(logic.translate()) << ui.onlyText();
  EXPECT_EQ(longRuns, 1);
  EXPECT_FALSE(ctx.work.ConversionOptionsActive);
  EXPECT_EQ(Boxes(ui), "I Conversion Complete: Conversion Complete.");
  EXPECT_TRUE(ui.editors.empty());

  // With the view flag the output opens in a viewer; a second OK overwrites
  // without a question.
  ctx.startup.viewOutput = true;
  ASSERT_TRUE(logic.translate());
  // Only one new box is added, the completion, because no overwrite question is asked on the
  // second run.
  EXPECT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.editors,
            (std::vector<std::string>{"viewer: " + kPac + ": " + dir.file("out/job.pac")}));

  // Failures (a routine's own refusal: DispatcherTest): a definition the
  // window has no routine for, and an error raised during a run.
  ui.boxes.clear();
  // The PAC to CTL "Batch" definition has no window routine, so translate fails.
  choose(kPac, kCtl, "Batch", input, "out/job.CTL");
  EXPECT_FALSE(logic.translate());
  choose(kCtl, kPac, "To PAC", input, "out/job.pac");
  // The error thrown in the runner is caught. It shows a general failure box followed by a box
  // titled with the error's source and holding its description.
  logic.setLongRunner([](const std::function<bool()>&) -> bool {
    throw ZvError(13, "Type mismatch", "modAngles.Angles_PackedToRadians");
  });
  EXPECT_FALSE(logic.translate());
  EXPECT_EQ(Boxes(ui),
            "E VORN Zurevazidu: Could not perform translation.\n"
            "E modAngles.Angles_PackedToRadians: Type mismatch");
}

TEST_F(TranslateLogicTest, ReplaceChecksItsConfigurationAndStoresTheDefault) {
  // A "Replace" definition without a default configuration file.
  const std::string pac = dir.write("data/job.pac", CrLf({"AC:PD", "PN:CP1"}));
  // This "Replace" definition carries no default configuration, so the empty configuration box is
  // refused first.
  choose(kPac, kPac, "Bare filter", pac, "out/job.pac");
  EXPECT_FALSE(logic.translate());
  EXPECT_EQ(ui.onlyText(), "You must specify a configuration file to use for this translation.");
  logic.configuration.text = dir.file("TRNFiles/NONE.TRN");
  ui.boxes.clear();
  EXPECT_FALSE(logic.translate());
  EXPECT_EQ(ui.onlyText(), "The specified configuration file does not exist.");

  ui.boxes.clear();
  choose(kCtl, kCtl, "Filter", input, "out/job.CTL");
  // A browsed file clears the "default" box: the definition keeps its default.
  const std::string other = dir.write("elsewhere/OTHER.TRN", CrLf({"FE:POLE FE:MAST"}));
  // The queued file is what the next file dialog returns.
  ui.files.push_back(other);
  logic.browseConfiguration();
  EXPECT_EQ(logic.configuration.text, other);
  EXPECT_FALSE(logic.storeDefault);
  ui.boxes.clear();
  ASSERT_TRUE(logic.translate()) << ui.onlyText();
  EXPECT_EQ(ui.onlyText(), "Translation Complete.");
  // FE:MAST in the output shows that the browsed file, not CODES.TRN, did the filtering.
  EXPECT_NE(ReadFile(dir.file("out/job.CTL")).find("FE:MAST\r\n"), std::string::npos);
  // With the default box unticked, the definition still names CODES.TRN.
  EXPECT_EQ(ReadFile(dir.file("UTIFiles/A3.uti")),
            CrLf({"Replace", "Filter", kCtl, kCtl, "CODES.TRN"}));

  // Ticked again, the file becomes the definition's default.
  logic.storeDefault = true;
  ASSERT_TRUE(logic.translate());
  // With the box ticked, the browsed path is stored as the definition's fifth line.
  EXPECT_EQ(ReadFile(dir.file("UTIFiles/A3.uti")), CrLf({"Replace", "Filter", kCtl, kCtl, other}));
}

TEST_F(TranslateLogicTest, CancelRecordsTheDefinitionTheNextStartOpensOn) {
  choose(kCtl, kCtl, "Copy", input, "out/copy.ctl");
  ASSERT_TRUE(logic.translate());
  logic.cancel();
  // cancel writes the definition of the last run, A4, as the one to reopen.
  EXPECT_EQ(ReadFile(dir.file("Quorvane.cfg")), CrLf({dir.file("UTIFiles/A4.uti")}));

  // The next start opens on it; on the first entries once it is gone.
  for (const std::string& opened : {kCtl, kPac}) {
    AppContext next(ui, dir.path());
    TranslateLogic again(next);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.inputTypes.current() + again.outputTypes.current() + again.actions.current(),
              kCtl + opened + (opened == kCtl ? "Copy" : "To PAC"));
    std::filesystem::remove(dir.file("UTIFiles/A4.uti"));
  }
}

TEST_F(TranslateLogicTest, BrowseAndEditButtons) {
  Definition(dir, "D1", {"ConvertFile", "Flex", "User-Defined ASCII Files (*.*)", kCtl});
  ASSERT_TRUE(logic.load());
  // The first dialog returns a file and the second is cancelled.
  ui.files = {dir.file("data/picked.ctl"), std::nullopt};
  logic.browseInput();
  EXPECT_EQ(logic.input.text, dir.file("data/picked.ctl"));
  logic.browseOutput();  // cancelled: nothing changes
  // The cancelled save dialog leaves the proposed folder in place.
  EXPECT_EQ(logic.output.text, dir.file("out/"));
  logic.selectInputType(logic.inputTypes.find("User-Defined ASCII Files (*.*)"));
  logic.browseInput();
  std::string dialogs;
  for (const auto& d : ui.fileDialogs)
    dialogs += d.title + (d.kind == FileDialogKind::Save ? " (save) " : " ") + d.filter + " " +
               d.folder + "\n";
  // Each dialog's filter is the type followed by its pattern, and its folder is the one the box
  // proposes. The "(*.*)" type gives "*.*".
  EXPECT_EQ(dialogs, "Select the Input File: " + kCtl + "|*.CTL " + dir.file("data/") +
                         "\nOutput to File: (save) " + kPac + "|*.PAC " + dir.file("out/") +
                         "\nSelect the Input File: User-Defined ASCII Files (*.*)|*.* " +
                         dir.file("data/") + "\n");

  // Configuration files open in the editor.
  logic.configuration.text = dir.file("TRNFiles/NONE.TRN");
  logic.editConfiguration();
  // A configuration that does not exist is reported and no editor opens.
  EXPECT_EQ(ui.onlyText(), "The file '" + dir.file("TRNFiles/NONE.TRN") + "' does not exist.");
  logic.configuration.text = dir.file("TRNFiles/CODES.TRN");
  logic.editConfiguration();
  logic.newConfiguration();
  // newConfiguration opens an empty editor whose title uses the plural type name.
  EXPECT_EQ(ui.editors, (std::vector<std::string>{"editor: Translation/Filter File (*.TRN): " +
                                                      dir.file("TRNFiles/CODES.TRN"),
                                                  "editor: Translation/Filter Files (*.TRN): "}));
}

// Without a display the dialogs say what they need and change nothing.
TEST_F(TranslateLogicTest, ConsoleCannotBrowseOrEdit) {
  // A console UI with empty input, so its messages can only go to err.
  std::istringstream in;
  std::ostringstream out, err;
  ConsoleUi console(in, out, err);
  AppContext consoleCtx(console, dir.path());
  TranslateLogic consoleLogic(consoleCtx);
  ASSERT_TRUE(consoleLogic.load());
  consoleLogic.input.text = "typed";
  consoleLogic.browseInput();
  consoleLogic.newConfiguration();
  // Each dialog prints an exclamation box naming what needs a display.
  EXPECT_EQ(err.str(),
            "exclamation: VORN Zurevazidu\n"
            "The file dialog \"Select the Input File:\" needs a display.\n\n"
            "exclamation: VORN Zurevazidu\nThe text editor needs a display.\n\n");
  // The failed browse leaves the typed location unchanged.
  EXPECT_EQ(consoleLogic.input.text, "typed");
}

TEST_F(TranslateLogicTest, NoDefinitionsLeaveTheListsEmpty) {
  TranslateLogic empty(ctx);
  ASSERT_TRUE(empty.load());
  std::filesystem::remove_all(dir.file("UTIFiles"));
  // The failed load also empties the lists that the first load filled.
  EXPECT_FALSE(empty.load());  // nothing of the first load stays
  EXPECT_TRUE(empty.inputTypes.items.empty() && empty.outputTypes.items.empty() &&
              empty.actions.items.empty());
  EXPECT_FALSE(empty.translate());
  // The fixture's boxes were not cleared, so the load failure's critical box comes before
  // translate's refusal.
  EXPECT_EQ(Boxes(ui),
            "C VORN Zurevazidu: No valid translations were found!\n"
            "E VORN Zurevazidu: You must select an input type");
}

}  // namespace
}  // namespace zv
