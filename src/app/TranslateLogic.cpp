/*
 * Drives the translation dialog through three cascading choice lists (input type, output type,
 * action) that are filled from the catalogue. Selecting in one list clears and refills the lists
 * below it, resets the configuration field and puts default paths in the input and output boxes.
 * load() fills the lists, then restores the last-used triple that the catalogue keeps in the
 * application folder. translate() runs validate(), builds a RoutineCall with absolute paths, asks
 * the catalogue for the program and runs the matching window routine while the busy indicator is
 * on.
 */
#include "app/TranslateLogic.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "app/AppContext.h"
#include "app/FileTypes.h"
#include "platform/Error.h"
#include "platform/Strings.h"
#include "platform/TextIo.h"

namespace zv {

namespace {

// Equal apart from letter case, or two names of one existing file (a
// relative and an absolute path, a link): writing the output must never
// replace the input.
bool SameFile(const std::string& a, const std::string& b) {
  // A case-insensitive match counts as the same file even when neither file exists, so "A.txt" and
  // "a.TXT" are refused before the file system is asked.
  if (EqualsNoCase(a, b)) return true;
  std::error_code ec;
  // equivalent reports a missing path through ec instead of throwing, and that case counts as
  // different files, so an output file that does not exist yet passes.
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

// Paths typed relative to the current folder are fixed when OK is pressed,
// so a routine that changes the current folder cannot redirect them.
std::string Absolute(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  auto full = std::filesystem::absolute(path, ec);
  // When absolute fails, the path is kept as typed rather than dropped.
  return ec ? path : full.string();
}

// "description|pattern" for a type name; "*.*" for user-defined files.
std::string TypeFilter(const std::string& typeName) {
  std::string pattern = typeName == kUserDefinedType ? "*.*" : TypePattern(typeName);
  return typeName + "|" + pattern;
}

}  // namespace

std::string ChoiceList::current() const {
  // A selection of -1 (the value clear() leaves) or one past the end yields an empty string, not
  // an exception.
  if (selected < 0 || static_cast<size_t>(selected) >= items.size()) return {};
  return items[static_cast<size_t>(selected)];
}

int ChoiceList::find(const std::string& item) const {
  auto it = std::find(items.begin(), items.end(), item);
  // Returns the position of the first equal item, or -1 when there is none.
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void ChoiceList::clear() {
  items.clear();
  selected = -1;
}

// Splits a '|'-separated catalogue answer, drops empty pieces and duplicates, and leaves nothing
// selected; for example, "A||B|A" gives the items A and B with selected -1.
void ChoiceList::fill(const std::string& queryResult) {
  clear();
  size_t start = 0;
  while (start < queryResult.size()) {
    size_t bar = queryResult.find('|', start);
    if (bar == std::string::npos) bar = queryResult.size();
    std::string piece = queryResult.substr(start, bar - start);
    if (!piece.empty() && find(piece) < 0) items.push_back(std::move(piece));
    // A trailing bar moves start past the end, so it ends the loop without adding an empty item.
    start = bar + 1;
  }
}

TranslateLogic::TranslateLogic(AppContext& ctx) : ctx_(ctx) {}

std::string TranslateLogic::Caption() {
  return std::string(kAppTitle) + " - " + kVersionText;
}

bool TranslateLogic::load() {
  // Nothing of an earlier load stays when this one finds no definitions.
  inputTypes.clear();
  outputTypes.clear();
  actions.clear();
  resetConfiguration();
  if (!ctx_.catalogue.load(ctx_.appFolder)) {
    ctx_.ui.critical("No valid translations were found!");
    // All three lists are already empty here, so a failed load leaves no stale choices.
    return false;
  }
  inputTypes.fill(ctx_.catalogue.query("Input"));
  // Selecting the first input type cascades: it fills the output types and actions that belong to
  // it.
  if (!inputTypes.items.empty()) selectInputType(0);
  // The record holds "input|output|action". Each part is selected only if it appears in the list
  // that the previous selection just refilled, so the order input, output, action is required; for
  // "A|B|C", B is looked for among A's outputs.
  const std::string last = ctx_.catalogue.readLastUsed(ctx_.appFolder);
  if (last.empty()) return true;
  const size_t bar1 = last.find('|');
  const size_t bar2 = last.find('|', bar1 + 1);
  int i = inputTypes.find(last.substr(0, bar1));
  if (i >= 0) selectInputType(i);
  i = outputTypes.find(last.substr(bar1 + 1, bar2 - bar1 - 1));
  if (i >= 0) selectOutputType(i);
  i = actions.find(last.substr(bar2 + 1));
  if (i >= 0) selectAction(i);
  return true;
}

void TranslateLogic::resetConfiguration() {
  configuration = {};
  storeDefault = false;
}

void TranslateLogic::selectInputType(int index) {
  inputTypes.selected = index;
  const std::string type = inputTypes.current();
  outputTypes.clear();
  actions.clear();
  resetConfiguration();
  // The output box stays disabled unless an output type is selected further down.
  output.enabled = false;
  input.enabled = true;
  const StartupSettings& s = ctx_.startup;
  input.text = DefaultPath(s.defaultInputFolder, s.fileStem, type);
  outputTypes.fill(ctx_.catalogue.query("Output", type));
  // When there are no output types, the actions stay empty and the output box stays disabled, so
  // validate() stops at the output type.
  if (!outputTypes.items.empty()) selectOutputType(0);
  // This check comes after the default path is set, so the manual-entry type empties the box that
  // was just filled.
  if (type == kManualEntryType) input = {};
}

void TranslateLogic::selectOutputType(int index) {
  outputTypes.selected = index;
  const std::string type = outputTypes.current();
  actions.clear();
  resetConfiguration();
  output.enabled = true;
  const StartupSettings& s = ctx_.startup;
  output.text = DefaultPath(s.defaultOutputFolder, s.fileStem, type);
  // The actions depend on both the input type and the output type.
  actions.fill(ctx_.catalogue.query("Action", inputTypes.current(), type));
  if (!actions.items.empty()) selectAction(0);
  if (type == kManualEntryType) output = {};
}

void TranslateLogic::selectAction(int index) {
  actions.selected = index;
  std::string config = ctx_.catalogue.query("ConfigFile", inputTypes.current(),
                                            outputTypes.current(), actions.current());
  // A non-empty name from the catalogue enables the field and marks it for storing as the default;
  // an empty name disables it.
  configuration.enabled = !config.empty();
  configuration.text = config;
  storeDefault = !config.empty();
}

void TranslateLogic::browseInput() {
  auto path = ctx_.ui.chooseFile({FileDialogKind::Open,
                                  "Select the Input File:", TypeFilter(inputTypes.current()),
                                  ctx_.startup.defaultInputFolder});
  if (path) input.text = *path;
}

void TranslateLogic::browseOutput() {
  auto path = ctx_.ui.chooseFile({FileDialogKind::Save,
                                  "Output to File:", TypeFilter(outputTypes.current()),
                                  ctx_.startup.defaultOutputFolder});
  if (path) output.text = *path;
}

void TranslateLogic::browseConfiguration() {
  auto path =
      ctx_.ui.chooseFile({FileDialogKind::Open,
                          "Select a Configuration File:", "Translation/Filter Files (*.TRN)|*.trn",
                          ctx_.startup.configurationFolder});
  if (!path) return;
  configuration.text = *path;
  // A file chosen by hand is not stored as the default.
  storeDefault = false;
}

void TranslateLogic::newConfiguration() {
  ctx_.ui.openEditor("", "Translation/Filter Files (*.TRN)", EditorMode::Editor);
}

void TranslateLogic::editConfiguration() {
  const std::string& path = configuration.text;
  if (!FileExists(path)) {
    ctx_.ui.exclaim("The file '" + path + "' does not exist.");
    return;
  }
  ctx_.ui.openEditor(path, "Translation/Filter File (*.TRN)", EditorMode::Editor);
}

void TranslateLogic::updateConfigFile(const std::string& path) {
  configuration.text = path;
}

void TranslateLogic::cancel() {
  // Records the current definition as last used even though nothing is run.
  ctx_.catalogue.writeLastUsed(ctx_.appFolder);
}

// Checks run in the order of the dialog's fields and stop at the first problem, which gets one
// message. Disabled boxes are skipped, so manual-entry types need no path.
bool TranslateLogic::validate() {
  Ui& ui = ctx_.ui;
  if (inputTypes.selected < 0) {
    ui.exclaim("You must select an input type");
    return false;
  }
  if (input.enabled && input.text.empty()) {
    ui.exclaim("You must enter an input file location and name.");
    return false;
  }
  if (input.enabled && !FileExists(input.text)) {
    ui.exclaim("The specified input file does not exist.");
    return false;
  }
  if (outputTypes.selected < 0) {
    ui.exclaim("You must select an output type");
    return false;
  }
  if (output.enabled && output.text.empty()) {
    ui.exclaim("You must enter an output file location and name.");
    return false;
  }
  if (input.enabled && output.enabled && SameFile(input.text, output.text)) {
    ui.exclaim("The input and output files can not be the same.", "Incompatible Files");
    return false;
  }
  if (actions.selected < 0) {
    ui.exclaim("You must select an action type");
    return false;
  }
  if (configuration.enabled && !FileExists(configuration.text)) {
    ui.exclaim("The specified translation/filter file does not exist.");
    return false;
  }
  return true;
}

ConsolePlace ConsoleBelow(const WindowFrame& window) {
  constexpr int kConsoleWidth = 640;
  // Centres a 640-pixel-wide console under the window with its top at the window's bottom edge;
  // with left 100 and width 801, lround(500.5) is 501, and 501 - 320 gives 181.
  return {static_cast<int>(std::lround(window.left + window.width / 2.0)) - kConsoleWidth / 2,
          window.top + window.height};
}

RoutineCall TranslateLogic::makeCall() const {
  RoutineCall call;
  // A disabled box sends an empty path; an empty configuration path stays empty through Absolute.
  call.inputPath = input.enabled ? Absolute(input.text) : std::string();
  call.outputPath = output.enabled ? Absolute(output.text) : std::string();
  call.configurationPath = Absolute(configuration.text);
  call.inputType = inputTypes.current();
  call.outputType = outputTypes.current();
  call.action = actions.current();
  return call;
}

bool TranslateLogic::translate() {
  if (!validate()) return false;
  ctx_.work.ConversionOptionsActive = false;
  const RoutineCall call = makeCall();
  // The query also makes this definition the current one.
  const std::string program =
      ctx_.catalogue.query("Program", call.inputType, call.outputType, call.action);
  ctx_.ui.setBusy(true);
  bool done = false;
  if (const WindowRoutine* routine = FindWindowRoutine(program)) {
    // The default is stored only when the catalogue supplied the configuration and the field is
    // still enabled. The console place is computed only when a frame callback is set.
    WindowRun run{ctx_, call, storeDefault && configuration.enabled, runLong_,
                  frame_ ? ConsoleBelow(frame_()) : ConsolePlace{}};
    done = RunShowingErrors(ctx_.ui, [&] { return routine->run(run); });
  } else {
    ctx_.ui.setBusy(false);
    ctx_.ui.exclaim("Could not perform translation.");
  }
  ctx_.ui.setBusy(false);
  return done;
}

}  // namespace zv
