#include "platform/TextIo.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

#include "platform/LineIndex.h"
#include "platform/Progress.h"
#include "platform/Strings.h"

namespace zv {

namespace fs = std::filesystem;

bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

bool IsNonRegularFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

bool LooksLikeUtf16(std::string_view head) {
  if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) return true;
  // Latin text in UTF-16 has a NUL in every other byte; binary data has NULs
  // in both positions.
  const size_t pairs = std::min<size_t>(head.size(), 4096) / 2;
  size_t nul[2] = {0, 0};
  for (size_t i = 0; i < pairs * 2; ++i)
    if (head[i] == '\0') ++nul[i & 1];
  const size_t major = std::max(nul[0], nul[1]);
  const size_t minor = std::min(nul[0], nul[1]);
  return pairs > 0 && major * 2 >= pairs && minor * 16 <= major;
}

bool IsUtf16File(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[4096];
  in.read(head, sizeof head);
  return LooksLikeUtf16(std::string_view(head, static_cast<size_t>(in.gcount())));
}

std::string Utf16Refusal(const std::string& path) {
  return "The file '" + path +
         "' is UTF-16 text, which can not be read.  Save it as UTF-8 or ANSI text.";
}

MappedInputStream::MappedInputStream(const std::string& path)
    : std::istream(nullptr), file_(std::make_unique<MappedFile>()) {
  if (!file_->open(path)) {
    setstate(std::ios::failbit);
    return;
  }
  const std::string_view bytes = file_->bytes();
  char* begin = const_cast<char*>(bytes.data());
  buffer_.map(begin, begin + bytes.size());
  buffer_.file = file_.get();
  rdbuf(&buffer_);
}

MappedInputStream::~MappedInputStream() = default;

void MappedInputStream::Buffer::release(size_t from, size_t to) {
  if (file) file->release(from, to);
}

const std::atomic<bool>* MappedInputStream::Buffer::damageFlag() const {
  static const std::atomic<bool> never{false};
  return file ? file->damageFlag() : &never;
}

// The mapped file was cut short while it was read: the read fails as a read
// error does.
bool LineReader::cutShort() {
  pos_ = scanned_ = size_;
  if (in_) in_->setstate(std::ios::badbit);
  failed_ = true;
  return false;
}

std::streambuf::pos_type MappedInputStream::Buffer::seekoff(off_type off, std::ios::seekdir dir,
                                                            std::ios::openmode which) {
  const off_type base = dir == std::ios::beg   ? 0
                        : dir == std::ios::cur ? gptr() - eback()
                                               : egptr() - eback();
  return seekpos(pos_type(base + off), which);
}

std::streambuf::pos_type MappedInputStream::Buffer::seekpos(pos_type pos,
                                                            std::ios::openmode which) {
  const off_type at = off_type(pos);
  if (!(which & std::ios::in) || at < 0 || at > egptr() - eback()) return pos_type(off_type(-1));
  setg(eback(), eback() + at, egptr());
  return pos;
}

LineReader::LineReader(std::istream& in, RunProgress* progress) : in_(&in), progress_(progress) {}

LineReader::LineReader(MappedInputStream::Buffer& mapped, size_t begin, size_t end)
    : in_(nullptr), progress_(nullptr) {
  started_ = true;
  mapped_ = &mapped;
  damaged_ = mapped.damageFlag();
  data_ = mapped.bytes().data();
  size_ = fullSize_ = total_ = std::min(end, mapped.bytes().size());
  pos_ = scanned_ = released_ = reportAt_ = std::min(begin, size_);
  eof_ = true;
}

MappedInputStream::Buffer* LineReader::mapping() {
  if (!started_) start();
  return mapped_;
}

void LineReader::stopAt(size_t offset) {
  if (mapped_ && offset >= pos_ && offset < fullSize_) size_ = offset;
}

void LineReader::readOnFrom(size_t offset) {
  if (!mapped_) return;
  if (offset > pos_ && offset <= fullSize_) pos_ = scanned_ = offset;
  size_ = fullSize_;
  readBeside_ = nullptr;
}

bool LineReader::fill() {
  if (eof_) return false;
  if (pos_ > 0) {
    buf_.erase(0, pos_);
    scanned_ -= pos_;
    pos_ = 0;
  }
  const size_t chunk = chunk_;
  chunk_ = 1 << 20;  // small inputs get a small buffer, long files 1 MiB chunks
  size_t old = buf_.size();
  buf_.resize(old + chunk);
  in_->read(buf_.data() + old, static_cast<std::streamsize>(chunk));
  size_t got = static_cast<size_t>(in_->gcount());
  buf_.resize(old + got);
  data_ = buf_.data();
  size_ = buf_.size();
  if (got == 0 || !*in_) eof_ = true;
  read_ += got;
  if (progress_) progress_->step(RunStage::Reading, read_, total_);
  return got > 0;
}

void LineReader::start() {
  started_ = true;
  mapped_ = dynamic_cast<MappedInputStream::Buffer*>(in_->rdbuf());
  if (mapped_) {
    damaged_ = mapped_->damageFlag();
    const std::string_view bytes = mapped_->bytes();
    data_ = bytes.data();
    size_ = fullSize_ = total_ = bytes.size();
    pos_ = scanned_ = static_cast<size_t>(in_->tellg());
    eof_ = true;
    in_->setstate(std::ios::eofbit);
  } else {
    if (progress_) {
      const std::istream::pos_type at = in_->tellg();
      if (at != std::istream::pos_type(-1) && in_->seekg(0, std::ios::end)) {
        const std::istream::pos_type end = in_->tellg();
        if (end >= at) total_ = static_cast<std::uintmax_t>(end - at);
      }
      in_->clear();
      in_->seekg(at);
    }
    fill();
  }
  const std::string_view head(data_ + pos_, size_ - pos_);
  utf16_ = LooksLikeUtf16(head);
  if (head.starts_with("\xEF\xBB\xBF")) pos_ = scanned_ = pos_ + 3;
}

bool LineReader::isUtf16() {
  if (!started_) start();
  return utf16_;
}

// Mapped input: the progress every MiB, and the pages well behind the
// current line let go.
void LineReader::passed() {
  constexpr size_t kStep = 1 << 20;
  reportAt_ = pos_ + kStep;
  if (pos_ > released_ + 2 * kStep) {
    mapped_->release(released_, pos_ - kStep);
    released_ = pos_ - kStep;
  }
  if (progress_) {
    std::uintmax_t done = pos_;
    if (readBeside_) done = std::min<std::uintmax_t>(total_, done + readBeside_->load());
    progress_->step(RunStage::Reading, done, total_);
  }
}

bool LineReader::next(std::string_view& line) {
  if (!started_) start();
  for (;;) {
    // One pass finds the line end (CR or LF) and notes any NUL byte.
    const char* end = data_ + size_;
    const char* at = data_ + std::max(scanned_, pos_);
    bool nul = scanned_ > pos_ && scannedNul_;
    for (; at < end; ++at) {
#if defined(__SSE2__)
      // Sixteen bytes at a time up to the first control byte (at most CR).
      while (end - at >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8('\r')), bytes);
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(low));
        if (mask != 0) {
          at += __builtin_ctz(mask);
          break;
        }
        at += 16;
      }
      if (at == end) break;
#endif
      const unsigned char c = static_cast<unsigned char>(*at);
      if (c > '\r') continue;
      if (c == '\n' || c == '\r') break;
      if (c == 0) nul = true;
    }
    // A CR at the end of the buffer may be the first half of a CR LF.
    if (at < end && (at + 1 < end || *at == '\n' || eof_)) {
      const size_t stop = static_cast<size_t>(at - data_);
      line = std::string_view(data_ + pos_, stop - pos_);
      lineNul_ = nul;
      pos_ = scanned_ = stop + 1;
      if (*at == '\r' && pos_ < size_ && data_[pos_] == '\n') pos_ = ++scanned_;
      if (mapped_ && (pos_ >= reportAt_ || damaged_->load(std::memory_order_relaxed))) {
        if (damaged_->load()) return cutShort();
        passed();
      }
      return true;
    }
    scanned_ = static_cast<size_t>(at - data_);
    scannedNul_ = nul;
    if (!fill()) {
      if (pos_ >= size_) return false;
      if (scanned_ < size_) continue;  // a CR that ends the input
      line = std::string_view(data_ + pos_, size_ - pos_);
      lineNul_ = nul;
      pos_ = scanned_ = size_;
      if (mapped_ && damaged_->load()) return cutShort();
      return true;
    }
  }
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines,
                   RunProgress* progress) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  LineReader reader(in, progress);
  std::string_view line;
  while (reader.next(line)) lines.emplace_back(line);
  return true;
}

namespace {

// Temporary files being written, for the signal handler: fixed buffers so
// that the handler needs no allocation. State 0 free, 1 being filled, 2 live.
struct TempSlot {
  std::atomic<int> state{0};
  char path[PATH_MAX];
};
constexpr int kTempSlots = 16;
TempSlot g_tempSlots[kTempSlots];
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};
// 0: signals end the process; 1: SIGINT and SIGTERM ask the run to stop;
// 2: such a request came.
std::atomic<int> g_stopState{0};

extern "C" void RemoveTempsAndDie(int sig) {
  if (sig != SIGHUP) {
    int expected = 1;
    if (g_stopState.compare_exchange_strong(expected, 2)) return;
  }
  for (TempSlot& slot : g_tempSlots)
    if (slot.state.load() == 2) ::unlink(slot.path);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(sig, &fallback, nullptr);
  // Delivered once this handler returns: the process ends by the signal.
  ::raise(sig);
}

// Only signals that would end the process anyway get the handler; one the
// caller ignores or handles stays as it is.
void InstallCleanupHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_handler = RemoveTempsAndDie;
    sigemptyset(&action.sa_mask);
    for (int sig : kCleanupSignals) sigaddset(&action.sa_mask, sig);
    for (int sig : kCleanupSignals) {
      struct sigaction old {};
      if (::sigaction(sig, nullptr, &old) == 0 && !(old.sa_flags & SA_SIGINFO) &&
          old.sa_handler == SIG_DFL) {
        ::sigaction(sig, &action, nullptr);
      }
    }
  });
}

int RegisterTemp(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kTempSlots; ++i) {
    int expected = 0;
    if (g_tempSlots[i].state.compare_exchange_strong(expected, 1)) {
      std::memcpy(g_tempSlots[i].path, path.c_str(), path.size() + 1);
      g_tempSlots[i].state.store(2);
      return i;
    }
  }
  return -1;
}

void UnregisterTemp(int& slot) {
  if (slot >= 0) g_tempSlots[slot].state.store(0);
  slot = -1;
}

// Temporary files are named ".zv-<hash of the file name>-<pid>-<n>.tmp":
// short whatever the length of the file name, and recognisable as those of
// one output file and one process.
std::string TempPrefix(const std::string& fileName) {
  return ".zv-" + StableHashHex(fileName) + "-";
}

// Seconds since the epoch at which process pid started; 0 when unknown.
double ProcessStartTime(long pid) {
  static const double bootTime = [] {
    std::ifstream stat("/proc/stat");
    std::string key;
    double value = 0;
    while (stat >> key)
      if (key == "btime" && stat >> value) return value;
    return 0.0;
  }();
  char statPath[64];
  std::snprintf(statPath, sizeof statPath, "/proc/%ld/stat", pid);
  std::ifstream in(statPath);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');
  if (bootTime == 0 || close == std::string::npos) return 0;
  // Field 22, the start time in clock ticks after boot; the text after the
  // command name begins with field 3.
  std::istringstream fields(text.substr(close + 1));
  std::string field;
  for (int i = 3; i < 22 && fields >> field; ++i) {
  }
  double ticks = 0;
  if (!(fields >> ticks)) return 0;
  return bootTime + ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// A temporary file is stale when its process is gone, or when the process
// with that number started after the file was last written (a reused pid).
bool IsStaleTemp(const std::string& path, long pid) {
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return true;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  double started = ProcessStartTime(pid);
  return started > 0 && static_cast<double>(st.st_mtime) + 2 < started;
}

void RemoveStaleTemps(const fs::path& folder, const std::string& prefix) {
  const std::string dirName = folder.empty() ? "." : folder.string();
  DIR* dir = ::opendir(dirName.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (!name.starts_with(prefix) || !name.ends_with(".tmp")) continue;
    long pid = 0;
    unsigned n = 0;
    char end = 0;
    const std::string rest(name.substr(prefix.size()));
    if (std::sscanf(rest.c_str(), "%ld-%u.tm%c", &pid, &n, &end) != 3 || pid <= 0) continue;
    std::string path = dirName;
    path += '/';
    path += name;
    if (IsStaleTemp(path, pid)) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

}  // namespace

TextFileWriter::TextFileWriter(std::string path) : path_(std::move(path)) {}

TextFileWriter::~TextFileWriter() {
  if (file_) {
    std::fclose(file_);
    std::remove(tempPath_.c_str());
    UnregisterTemp(slot_);
  }
}

bool TextFileWriter::open() {
  if (IsNonRegularFile(path_)) {
    error_ = kNotRegularFile;
    return false;
  }
  InstallCleanupHandlers();
  const fs::path target(path_);
  const fs::path folder = target.parent_path();
  const std::string prefix = TempPrefix(target.filename().string());
  RemoveStaleTemps(folder, prefix);
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 5 && !file_; ++attempt) {
    std::string name = prefix;
    name += std::to_string(getpid());
    name += '-';
    name += std::to_string(counter++);
    name += ".tmp";
    std::error_code ec;
    fs::path temp = fs::absolute(folder / name, ec);
    tempPath_ = ec ? (folder / name).string() : temp.string();
    file_ = std::fopen(tempPath_.c_str(), "wbx");
    if (!file_ && errno != EEXIST) break;
  }
  if (!file_) {
    error_ = std::strerror(errno);
    return false;
  }
  slot_ = RegisterTemp(tempPath_);
  buf_.reserve(kFlushAt + 4096);
  return true;
}

void TextFileWriter::flush() {
  put(buf_);
  buf_.clear();
}

void TextFileWriter::put(std::string_view bytes) {
  if (!file_ || failed_ || bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    failed_ = true;
    error_ = std::strerror(errno);
  }
}

bool TextFileWriter::commit() {
  if (!file_) return false;
  flush();
  bool ok = !failed_;
  if (std::fflush(file_) != 0 && ok) {
    ok = false;
    error_ = std::strerror(errno);
  }
  if (std::fclose(file_) != 0 && ok) {
    ok = false;
    error_ = std::strerror(errno);
  }
  file_ = nullptr;
  // Something put at the path while the file was written is not replaced.
  if (ok && IsNonRegularFile(path_)) {
    ok = false;
    error_ = kNotRegularFile;
  }
  if (ok) {
    // Keep the permissions of a file that is replaced.
    std::error_code ec;
    auto perms = fs::status(path_, ec).permissions();
    if (!ec) fs::permissions(tempPath_, perms, ec);
    if (std::rename(tempPath_.c_str(), path_.c_str()) != 0) {
      ok = false;
      error_ = std::strerror(errno);
    }
  }
  if (!ok) std::remove(tempPath_.c_str());
  UnregisterTemp(slot_);
  return ok;
}

bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines,
                    std::string* error) {
  TextFileWriter writer(path);
  bool ok = writer.open();
  if (ok) {
    for (const auto& l : lines) writer.line(l);
    ok = writer.commit();
  }
  if (!ok && error) *error = writer.error();
  return ok;
}

void StopOnSignals() {
  InstallCleanupHandlers();
  int expected = 0;
  g_stopState.compare_exchange_strong(expected, 1);
}

bool StopRequested() {
  return g_stopState.load() == 2;
}

}  // namespace zv
