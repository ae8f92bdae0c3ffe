#pragma once
// What every survey reader and writer shares around its file: opening the
// input, the write-failure message and the one warning about points a
// writer had to change.

#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ui.h"

namespace zv {

// The readers take UTF-8 or ANSI text: a UTF-16 file is refused by name
// (before its NUL bytes are taken for binary data). True when refused.
bool RefuseUtf16(Ui& ui, const std::string& path);

// Opens an input file, mapped into memory where it can be; a missing file
// shows "File Not Found", one that cannot be opened "File Not Read", a UTF-16
// one is refused. Null after the message.
std::unique_ptr<std::istream> OpenSurveyInput(Ui& ui, const std::string& path);

// The message a reader shows when its input cannot be read.
void ReportReadFailure(Ui& ui, const std::string& path, const std::string& reason);

// The message a writer shows when its output cannot be written.
void ReportWriteFailure(Ui& ui, const std::string& path, const std::string& reason);

// "VR:" and the program's name and version, the version line of written files.
std::string VersionLine();

// The points a writer had to change to fit its format, by reason; shown as
// one "Check Output File" warning once the file is written.
class OutputNotes {
 public:
  // `reason` completes "n point(s) ...", e.g. "were taken as metres".
  void add(std::string_view reason, const std::string& pointName);
  bool empty() const { return notes_.empty(); }
  void show(Ui& ui, const std::string& path) const;
  // Adds the notes of a later part of the file.
  void merge(const OutputNotes& later);

 private:
  struct Note {
    std::string reason;
    size_t count = 0;
    std::vector<std::string> names;  // the first few
  };
  std::vector<Note> notes_;
};

// The Ui of work done on another thread: messages are held (a question is
// answered Cancel) until showHeld() shows them on the thread that owns the
// real Ui.
class DeferredUi : public Ui {
 public:
  Answer message(const std::string& text, Icon icon, Buttons buttons,
                 const std::string& title) override {
    held_.push_back({text, icon, title});
    return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
  }
  std::optional<std::string> input(const std::string&, const std::string&,
                                   const std::string&) override {
    return std::nullopt;
  }
  void viewText(const std::string&, const std::string&) override {}
  bool quiet() const { return held_.empty(); }
  void showHeld(Ui& ui) {
    for (const Held& h : held_) ui.message(h.text, h.icon, Buttons::Ok, h.title);
    held_.clear();
  }

 private:
  struct Held {
    std::string text;
    Icon icon;
    std::string title;
  };
  std::vector<Held> held_;
};

class TextFileWriter;

// Makes the text of `count` points block by block on two threads, each
// taking the next block as it is free, and writes the blocks in their order
// with progress (a stop request ends it between blocks). make(begin, end,
// text, ui, notes) appends the text of points [begin, end) and must not
// depend on any other block. Messages raised while a block is made are shown,
// in order, when that block is written (a question there is answered Cancel).
using MakeBlock =
    std::function<void(size_t begin, size_t end, std::string& text, Ui& ui, OutputNotes& notes)>;
// The progress counts `before` points written earlier out of `total`
// (0: `count`).
void WritePointBlocks(Ui& ui, TextFileWriter& out, OutputNotes& notes, size_t count,
                      const MakeBlock& make, size_t before = 0, size_t total = 0);

}  // namespace zv
