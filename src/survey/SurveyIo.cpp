#include "survey/SurveyIo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <future>

#include "Version.h"
#include "platform/Progress.h"
#include "platform/TextIo.h"

namespace zv {

namespace {
constexpr std::string_view kCrLf = "\r\n";
}  // namespace

void ReportReadFailure(Ui& ui, const std::string& path, const std::string& reason) {
  ui.message("The file '" + path + "' could not be read." + std::string(kCrLf) + reason,
             Icon::Exclamation, Buttons::Ok, "File Not Read");
}

bool RefuseUtf16(Ui& ui, const std::string& path) {
  if (!IsUtf16File(path)) return false;
  ui.exclaim(Utf16Refusal(path), kUtf16Title);
  return true;
}

std::unique_ptr<std::istream> OpenSurveyInput(Ui& ui, const std::string& path) {
  if (!FileExists(path)) {
    ui.message("The file '" + path + "' can not be found.", Icon::Exclamation, Buttons::Ok,
               "File Not Found");
    return nullptr;
  }
  std::unique_ptr<std::istream> in = std::make_unique<MappedInputStream>(path);
  if (!*in) in = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*in) {
    ReportReadFailure(ui, path, std::strerror(errno));
    return nullptr;
  }
  if (RefuseUtf16(ui, path)) return nullptr;
  return in;
}

void ReportWriteFailure(Ui& ui, const std::string& path, const std::string& reason) {
  ui.message("The file '" + path + "' could not be written." + std::string(kCrLf) + reason,
             Icon::Exclamation, Buttons::Ok, "File Not Written");
}

void OutputNotes::add(std::string_view reason, const std::string& pointName) {
  auto note =
      std::find_if(notes_.begin(), notes_.end(), [&](const Note& n) { return n.reason == reason; });
  if (note == notes_.end()) note = notes_.insert(notes_.end(), Note{std::string(reason), 0, {}});
  if (note->names.size() < 5) note->names.push_back(pointName);
  ++note->count;
}

void OutputNotes::show(Ui& ui, const std::string& path) const {
  if (notes_.empty()) return;
  std::string text = "The file '" + path + "' was written, but:";
  for (const Note& n : notes_) {
    text += std::string(kCrLf) + std::to_string(n.count) + " point(s) " + n.reason + ": ";
    for (size_t i = 0; i < n.names.size(); ++i) {
      if (i > 0) text += ", ";
      text += "'" + n.names[i] + "'";
    }
    text += n.count > n.names.size() ? ", ..." : ".";
  }
  ui.exclaim(text, "Check Output File");
}

void OutputNotes::merge(const OutputNotes& later) {
  for (const Note& n : later.notes_) {
    auto note = std::find_if(notes_.begin(), notes_.end(),
                             [&](const Note& mine) { return mine.reason == n.reason; });
    if (note == notes_.end()) note = notes_.insert(notes_.end(), Note{n.reason, 0, {}});
    for (const std::string& name : n.names)
      if (note->names.size() < 5) note->names.push_back(name);
    note->count += n.count;
  }
}

void WritePointBlocks(Ui& ui, TextFileWriter& out, OutputNotes& notes, size_t count,
                      const MakeBlock& make, size_t before, size_t total) {
  constexpr size_t kBlock = 8192;
  RunProgress* progress = ui.progress();
  DeferredUi deferred;
  std::string text[2];
  OutputNotes blockNotes[2];
  auto done = [&](int side, size_t end) {
    out.raw(text[side]);
    notes.merge(blockNotes[side]);
    blockNotes[side] = OutputNotes();
    if (progress) progress->step(RunStage::Writing, before + end, total ? total : count);
  };
  for (size_t begin = 0; begin < count; begin += 2 * kBlock) {
    const size_t middle = std::min(count, begin + kBlock);
    const size_t end = std::min(count, middle + kBlock);
    std::future<void> second;
    if (middle < end) {
      second = std::async(std::launch::async, [&, middle, end] {
        text[1].clear();
        make(middle, end, text[1], deferred, blockNotes[1]);
      });
    }
    text[0].clear();
    make(begin, middle, text[0], ui, blockNotes[0]);
    done(0, middle);
    if (second.valid()) {
      second.get();
      deferred.showHeld(ui);
      done(1, end);
    }
  }
}

std::string VersionLine() {
  return std::string("VR:") + kTitleAndVersion;
}

}  // namespace zv
