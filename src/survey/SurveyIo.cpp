/*
 * Shared file handling for the survey readers and writers. It opens input, mapped into memory
 * first with a plain binary stream as fallback, and shows the standard failure messages. It
 * gathers notes about changed points by reason, and writes point text in blocks. WritePointBlocks
 * lets the calling thread and one helper thread format up to eight blocks ahead, each in its own
 * slot, while the calling thread writes finished slots strictly in block order. Each slot has its
 * own DeferredUi and OutputNotes, so messages and notes from formatting come out on the calling
 * thread in file order.
 */
#include "survey/SurveyIo.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <fstream>
#include <mutex>
#include <thread>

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
  // When the mapped stream cannot be opened, a plain binary stream is tried.
  if (!*in) in = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*in) {
    // The reason is the system text for errno left by the failed open.
    ReportReadFailure(ui, path, std::strerror(errno));
    return nullptr;
  }
  // UTF-16 is checked by path, only after the file has opened.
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
  // New reasons are appended, so the warning lists them in the order they first occurred.
  if (note == notes_.end()) note = notes_.insert(notes_.end(), Note{std::string(reason), 0, {}});
  // At most five names are kept while count counts every point; with 7 points the warning lists
  // five names and ", ...".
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
  constexpr size_t kSlots = 8;  // blocks made ahead of the one written
  RunProgress* progress = ui.progress();
  // Rounds up: 20000 points give 3 blocks of 8192, 8192 and 3616; 0 points give none, and nothing
  // is written.
  const size_t blocks = (count + kBlock - 1) / kBlock;
  struct Slot {
    std::string text;
    OutputNotes notes;
    DeferredUi ui;
    std::exception_ptr error;
    bool ready = false;
  };
  std::array<Slot, kSlots> slots;
  std::mutex mutex;
  std::condition_variable_any changed;
  size_t claimed = 0;  // blocks handed out to be made
  size_t written = 0;  // blocks written, in their order

  // Claims the next block when a slot is free for it; `blocks` when none is.
  auto claim = [&]() -> size_t {
    // Block b uses slot b % 8, so it is handed out only when b < written + 8; a block never reuses
    // the slot of a block not yet written.
    if (claimed >= blocks || claimed >= written + kSlots) return blocks;
    return claimed++;
  };
  auto makeBlock = [&](size_t b, std::unique_lock<std::mutex>& lock) {
    // The lock is released while a block is made, so the other thread can claim or write; the slot
    // is this block's alone by the claim rule.
    lock.unlock();
    Slot& slot = slots[b % kSlots];
    slot.text.clear();
    try {
      make(b * kBlock, std::min(count, (b + 1) * kBlock), slot.text, slot.ui, slot.notes);
    } catch (...) {
      slot.error = std::current_exception();
    }
    lock.lock();
    slot.ready = true;
    changed.notify_all();
  };

  // The helper makes blocks as long as there are any (it is stopped and
  // joined when this function ends, also by an error); this thread writes the
  // made blocks in their order and makes one itself while it waits.
  std::jthread helper;
  // With one block there is no helper, and the calling thread makes it.
  if (blocks > 1) {
    // Declared after slots, mutex and changed, so the jthread is stopped and joined before they
    // are destroyed, even when an error leaves this function.
    helper = std::jthread([&](std::stop_token stopping) {
      std::unique_lock lock(mutex);
      size_t b = blocks;
      // The wait ends when a block is claimed into b or when every block has been claimed, which
      // lets the helper quit.
      auto next = [&] { return (b = claim()) < blocks || claimed >= blocks; };
      // A stop request wakes the wait; the loop then ends whatever the predicate returned.
      while (changed.wait(lock, stopping, next) && b < blocks && !stopping.stop_requested())
        makeBlock(b, lock);
    });
  }

  std::unique_lock lock(mutex);
  while (written < blocks) {
    Slot& slot = slots[written % kSlots];
    if (!slot.ready) {
      // Instead of idling, the calling thread makes any block it can claim, which may be a later
      // block than the one it waits for.
      if (size_t b = claim(); b < blocks) {
        makeBlock(b, lock);
      } else {
        changed.wait(lock, [&] { return slot.ready; });
      }
      continue;
    }
    lock.unlock();
    // A block's error is thrown again only when that block's turn comes, so earlier blocks are
    // already written.
    if (slot.error) std::rethrow_exception(slot.error);
    slot.ui.showHeld(ui);
    out.raw(slot.text);
    notes.merge(slot.notes);
    slot.notes = OutputNotes();
    const size_t end = std::min(count, (written + 1) * kBlock);
    // Progress counts points, not blocks: with before 0 and count 20000, the first block gives
    // 8192 of 20000, 409 permille; a stop request throws here, between blocks.
    if (progress) progress->step(RunStage::Writing, before + end, total ? total : count);
    lock.lock();
    // Cleared and counted under the lock, so claim can then hand out the block that uses this slot
    // next.
    slot.ready = false;
    ++written;
    changed.notify_all();
  }
}

std::string VersionLine() {
  return std::string("VR:") + kTitleAndVersion;
}

}  // namespace zv
