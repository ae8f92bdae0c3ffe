#pragma once
// Line-based text I/O: lines end in CR LF, LF or CR alone when read (a
// leading UTF-8 byte-order mark is skipped), CR LF when written. Written
// files go to a temporary file in the same folder and are renamed into place,
// so a failed write never leaves a half-written file; the temporary file is
// removed when the process is ended by SIGINT, SIGTERM or SIGHUP, and one
// left by a killed run is removed by the next write of the same file.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

bool FileExists(const std::string& path);

// True when something other than a regular file (a device, a pipe, a socket,
// a folder, or a link to one) exists at path.
bool IsNonRegularFile(const std::string& path);
// The reason a writer gives for such a path.
inline constexpr const char* kNotRegularFile =
    "It is not a regular file (a device, pipe, socket or folder) and is not replaced.";

// True when text starting with `head` is UTF-16: a byte-order mark FF FE or
// FE FF, or NUL bytes in every other position.
bool LooksLikeUtf16(std::string_view head);
// True when the file at path starts like UTF-16 text.
bool IsUtf16File(const std::string& path);
// The refusal of a UTF-16 file, naming it.
std::string Utf16Refusal(const std::string& path);
inline constexpr const char* kUtf16Title = "Unsupported Text Encoding";

class RunProgress;
class MappedFile;

// An input stream over a read-only mapping of a file. A LineReader on it
// takes its lines straight from the mapping, without copying them, and lets
// go of the pages it has passed. Not good() when the file cannot be mapped
// (an empty file maps to an empty stream).
class MappedInputStream : public std::istream {
 public:
  explicit MappedInputStream(const std::string& path);
  ~MappedInputStream() override;
  MappedInputStream(const MappedInputStream&) = delete;
  MappedInputStream& operator=(const MappedInputStream&) = delete;

  class Buffer : public std::streambuf {
   public:
    std::string_view bytes() const { return {eback(), static_cast<size_t>(egptr() - eback())}; }
    void release(size_t from, size_t to);
    // The flag set when the file was found cut short (see MappedFile).
    const std::atomic<bool>* damageFlag() const;
    // The get area is the whole file; nothing is ever written into it.
    void map(char* begin, char* end) { setg(begin, begin, end); }
    MappedFile* file = nullptr;

   protected:
    pos_type seekoff(off_type off, std::ios::seekdir dir, std::ios::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios::openmode which) override;
  };

 private:
  std::unique_ptr<MappedFile> file_;
  Buffer buffer_;
};

class LineReader {
 public:
  // With a progress, every chunk read is reported (and a stop request
  // ends the read by its exception).
  explicit LineReader(std::istream& in, RunProgress* progress = nullptr);
  // A reader of the bytes [begin, end) of a mapped input (begin at a line
  // start), for a second thread: it reports no progress, and a mapping found
  // cut short ends it with failed().
  LineReader(MappedInputStream::Buffer& mapped, size_t begin, size_t end);
  // The mapped input under this reader, or nullptr.
  MappedInputStream::Buffer* mapping();
  // Mapped input: the input ends at `offset` (a line start ahead of the
  // reader) until readOnFrom().
  void stopAt(size_t offset);
  // Mapped input: reads on from `offset` (a line start at or after the
  // reader) to the end of the input.
  void readOnFrom(size_t offset);
  // Mapped input: the progress counts the bytes in `bytes`, read beside this
  // reader by other threads, as read too (until readOnFrom()).
  void countReadBeside(const std::atomic<std::uintmax_t>* bytes) { readBeside_ = bytes; }
  // The next line without its line end; false at the end of the input.
  // The view stays valid until the next call.
  bool next(std::string_view& line);
  // True when the line last returned holds a NUL byte.
  bool lineHasNul() const { return lineNul_; }
  // True when the whole input was consumed (a read error is not the end).
  bool atEnd() const { return eof_ && pos_ >= size_; }
  // True when the mapping was found cut short (see MappedFile).
  bool failed() const { return failed_; }
  // True when the input starts like UTF-16 text (reads the first chunk).
  bool isUtf16();

 private:
  bool fill();
  void start();
  void passed();
  bool cutShort();
  std::istream* in_;  // nullptr for a part of a mapped input
  std::string buf_;
  MappedInputStream::Buffer* mapped_ = nullptr;
  const std::atomic<bool>* damaged_ = nullptr;  // of the mapped file
  const char* data_ = nullptr;                  // buf_, or the mapped file
  size_t size_ = 0;
  size_t pos_ = 0;
  // Where the search for the end of the current line stopped, and whether
  // it passed a NUL byte (searching resumes there after a fill).
  size_t scanned_ = 0;
  bool scannedNul_ = false;
  bool lineNul_ = false;
  size_t chunk_ = 64 << 10;
  size_t reportAt_ = 0;  // mapped input: the next offset reported and let go
  size_t released_ = 0;  // mapped input: where the pages not yet let go start
  size_t fullSize_ = 0;  // mapped input: size_ before stopAt()
  const std::atomic<std::uintmax_t>* readBeside_ = nullptr;
  RunProgress* progress_;
  std::uintmax_t read_ = 0, total_ = 0;
  bool eof_ = false;
  bool started_ = false;
  bool utf16_ = false;
  bool failed_ = false;
};

// Reads a whole text file into lines; false when it cannot be opened.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines,
                   RunProgress* progress = nullptr);

class TextFileWriter {
 public:
  explicit TextFileWriter(std::string path);
  ~TextFileWriter();
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  // Creates the temporary file; false (with error()) when it cannot, also
  // when the path names something other than a regular file.
  bool open();
  // The line and a CR LF.
  void line(std::string_view text) {
    buf_.append(text);
    buf_ += "\r\n";
    if (buf_.size() >= kFlushAt) flush();
  }
  // Bytes as they are, line ends included.
  void raw(std::string_view bytes) {
    if (bytes.size() >= kFlushAt) {
      flush();
      put(bytes);
      return;
    }
    buf_.append(bytes);
    if (buf_.size() >= kFlushAt) flush();
  }
  // A string being built in place; call lineDone() afterwards.
  std::string& buffer() { return buf_; }
  void lineDone() {
    buf_ += "\r\n";
    if (buf_.size() >= kFlushAt) flush();
  }
  // Writes everything and renames the file into place.
  bool commit();
  const std::string& error() const { return error_; }

 private:
  static constexpr size_t kFlushAt = 1 << 20;
  void flush();
  void put(std::string_view bytes);
  std::string path_;
  std::string tempPath_;
  std::FILE* file_ = nullptr;
  int slot_ = -1;  // the entry of the temporary file in the removal list
  std::string buf_;
  bool failed_ = false;
  std::string error_;
};

// Writes the given lines with CR LF through a temporary file.
bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines,
                    std::string* error = nullptr);

}  // namespace zv
