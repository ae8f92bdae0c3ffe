/*
 * Maps a whole file read-only and indexes its line starts in steps. MappedFile::open registers the
 * mapping's address range in a table of 32 slots that a SIGBUS handler, installed on the first
 * registration, reads to swap a vanished page for zeros and set that slot's damage flag; close
 * empties the slot again. LineIndex::build scans on from scanned_ while holding build_, and takes
 * read_ only to append the starts it found, so the accessors, which all lock read_, never wait on
 * a scan.
 */
#include "platform/LineIndex.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace zv {

namespace {

// Mappings the bus-error handler may repair: begin, end, and whether a page
// of it was replaced.
struct MappingSlot {
  std::atomic<uintptr_t> begin{0}, end{0};
  std::atomic<bool> damaged{false};
};
constexpr int kMappingSlots = 32;
MappingSlot g_mappings[kMappingSlots];

// A read of a mapped file that another program has cut short raises SIGBUS.
// The missing page is replaced by a page of zeros and the read goes on; any
// other bus error ends the process as it would have.
extern "C" void RepairMapping(int sig, siginfo_t* info, void*) {
  const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
  for (MappingSlot& slot : g_mappings) {
    if (at < slot.begin.load() || at >= slot.end.load()) continue;
    const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    // Rounds the fault address down to its page; with 4096-byte pages 0x1234 gives 0x1000.
    // MAP_FIXED replaces just that page with zeros, and the faulting read runs again on return.
    void* start = reinterpret_cast<void*>(at & ~(page - 1));
    if (::mmap(start, page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
        MAP_FAILED) {
      slot.damaged.store(true);
      return;
    }
  }
  ::signal(sig, SIG_DFL);  // the fault repeats and ends the process
}

int RegisterMapping(const char* data, size_t size) {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_sigaction = RepairMapping;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, nullptr);
  });
  for (int i = 0; i < kMappingSlots; ++i) {
    uintptr_t free = 0;
    // Begin 1 marks a claimed slot; the real begin is stored last, after the cleared flag and the
    // end. With every slot taken the result is -1 and the mapping is not repaired.
    if (g_mappings[i].begin.compare_exchange_strong(free, 1)) {
      g_mappings[i].damaged.store(false);
      g_mappings[i].end.store(reinterpret_cast<uintptr_t>(data) + size);
      g_mappings[i].begin.store(reinterpret_cast<uintptr_t>(data));
      return i;
    }
  }
  return -1;
}

}  // namespace

const std::atomic<bool>* MappedFile::damageFlag() const {
  static const std::atomic<bool> never{false};
  // A file without a slot (empty, or no slot free) gets a flag that stays false.
  return slot_ >= 0 ? &g_mappings[slot_].damaged : &never;
}

MappedFile::~MappedFile() {
  close();
}

bool MappedFile::open(const std::string& path) {
  close();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error_ = std::strerror(errno);
    return false;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (ok && !S_ISREG(st.st_mode)) {
    errno = EINVAL;
    ok = false;
  }
  // An empty file maps nothing yet opens, with empty bytes().
  if (ok && st.st_size > 0) {
    void* at = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ok = at != MAP_FAILED;
    if (ok) {
      data_ = static_cast<const char*>(at);
      size_ = static_cast<size_t>(st.st_size);
      mapped_ = true;
      ::madvise(at, size_, MADV_SEQUENTIAL);
      slot_ = RegisterMapping(data_, size_);
    }
  }
  if (!ok) error_ = std::strerror(errno);
  ::close(fd);
  return ok;
}

void MappedFile::release(size_t from, size_t to) {
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  // Only whole pages inside the range go: with 4096-byte pages, from 100 and to 10000 give first
  // 4096 and end 8192, one page.
  const size_t first = (from + page - 1) / page * page;
  const size_t end = std::min(to, size_) / page * page;
  if (mapped_ && end > first)
    ::madvise(const_cast<char*>(data_) + first, end - first, MADV_DONTNEED);
}

void MappedFile::close() {
  if (slot_ >= 0) {
    // End is cleared before begin, and begin 0 is what frees the slot for RegisterMapping.
    g_mappings[slot_].end.store(0);
    g_mappings[slot_].begin.store(0);
    slot_ = -1;
  }
  if (mapped_) ::munmap(const_cast<char*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
}

LineIndex::LineIndex(std::string_view text) : text_(text) {
  // An empty text has no lines, so there is nothing to build.
  if (text_.empty()) complete_ = true;
}

bool LineIndex::build(size_t bytes) {
  std::lock_guard turn(build_);
  if (complete_) return true;
  const char* data = text_.data();
  const size_t size = text_.size();
  // Compared as the bytes left, so that the default of SIZE_MAX cannot overflow scanned_ + bytes.
  const size_t stop = size - scanned_ <= bytes ? size : scanned_ + bytes;
  std::vector<size_t> starts;
  size_t longest = 0;
  size_t at = scanned_;
  size_t lf = 0;  // the next LF at or after `at` (size: none), valid while lf >= at
  // A step ends only after a whole line, so a CR LF pair is never split.
  while (at < size && (at < stop || starts.empty())) {
    // One LF search serves every CR-ended line before that LF; at == scanned_ forces a fresh
    // search on each call, since lf starts at 0.
    if (lf < at || at == scanned_) {
      const void* found = std::memchr(data + at, '\n', size - at);
      lf = found ? static_cast<size_t>(static_cast<const char*>(found) - data) : size;
    }
    const void* cr = std::memchr(data + at, '\r', lf - at);
    const size_t lineEnd = cr ? static_cast<size_t>(static_cast<const char*>(cr) - data) : lf;
    size_t next = lineEnd;
    // For "a\r\nb", the line at 0 ends at 1 and the next starts at 3; a lone CR or LF steps 1.
    if (next < size)
      next += data[next] == '\r' && next + 1 < size && data[next + 1] == '\n' ? 2 : 1;
    starts.push_back(at);
    longest = std::max(longest, lineEnd - at);
    at = next;
  }
  // Starts are appended only under read_, so a reader sees them and scanned_ change together.
  std::lock_guard lock(read_);
  starts_.insert(starts_.end(), starts.begin(), starts.end());
  longest_ = std::max(longest_, longest);
  scanned_ = at;
  if (at >= size) complete_ = true;
  return complete_;
}

size_t LineIndex::scanned() const {
  std::lock_guard lock(read_);
  return scanned_;
}

size_t LineIndex::lineCount() const {
  std::lock_guard lock(read_);
  return starts_.size();
}

std::string_view LineIndex::line(size_t i) const {
  std::lock_guard lock(read_);
  if (i >= starts_.size()) return {};
  size_t end = i + 1 < starts_.size() ? starts_[i + 1] : scanned_;
  // For "a\r\n" the end 3 loses the LF, then the CR, leaving "a".
  if (end > starts_[i] && text_[end - 1] == '\n') --end;
  if (end > starts_[i] && text_[end - 1] == '\r') --end;
  return text_.substr(starts_[i], end - starts_[i]);
}

size_t LineIndex::lineStart(size_t i) const {
  std::lock_guard lock(read_);
  return i < starts_.size() ? starts_[i] : scanned_;
}

size_t LineIndex::lineAt(size_t offset) const {
  std::lock_guard lock(read_);
  if (starts_.empty()) return 0;
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
  // upper_bound finds the first start past offset; the line before it holds the byte, and an
  // offset past the scan maps to the last line found.
  return static_cast<size_t>(after - starts_.begin()) - (after == starts_.begin() ? 0 : 1);
}

size_t LineIndex::longestLine() const {
  std::lock_guard lock(read_);
  return longest_;
}

}  // namespace zv
