#include "survey/TaggedFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "Version.h"
#include "geodesy/Angles.h"
#include "platform/Numbers.h"
#include "platform/TextIo.h"
#include "survey/SurveyFiles.h"
#include "survey/SurveyIo.h"

namespace zv {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// The tags every tagged format knows.
constexpr TagRule kSharedRules[] = {
    {"PR", TagAction::ProjectLine},
    {"AC", TagAction::Section},
    {"PN", TagAction::PointName},
    {"SX", TagAction::EastingError},
    {"SY", TagAction::NorthingError},
    {"SZ", TagAction::ElevationError},
    {"LT", TagAction::Latitude},
    {"LG", TagAction::Longitude},
    {"CA", TagAction::Convergence},
    {"HE", TagAction::EllipsoidHeight},
    {"HG", TagAction::GeoidHeight},
    {"SF", TagAction::ScaleFactor},
    {"PD", TagAction::Description},
    {"FE", TagAction::FeatureCode},
    {"GM", TagAction::Geometry},
    {"GR", TagAction::GRText},
    {"CS", TagAction::CoordinateSystem},
    {"ZN", TagAction::Zone},
    {"HD", TagAction::HorizontalDatum},
    {"VD", TagAction::VerticalDatum},
    {"UL", TagAction::Units},
};

constexpr int kTagCount = 26 * 26;
constexpr size_t kEstimateAfter = 4096;  // points read before the list is sized

int TagIndex(char first, char second) {
  if (first < 'A' || first > 'Z' || second < 'A' || second > 'Z') return -1;
  return (first - 'A') * 26 + (second - 'A');
}

std::string_view FieldMessage(TagAction action) {
  switch (action) {
    case TagAction::Easting:
      return "Easting Coordinate must be numeric.";
    case TagAction::Northing:
      return "Northing Coordinate must be numeric.";
    case TagAction::Elevation:
      return "Elevation Coordinate must be numeric.";
    case TagAction::EastingError:
      return "Easting Error Estimate must be numeric.";
    case TagAction::NorthingError:
      return "Northing Error Estimate must be numeric.";
    case TagAction::ElevationError:
      return "Elevation Error Estimate must be numeric.";
    case TagAction::Latitude:
      return "Latitude must be numeric.";
    case TagAction::Longitude:
      return "Longitude must be numeric.";
    case TagAction::EllipsoidHeight:
      return "Ellipsoid Height must be numeric.";
    case TagAction::GeoidHeight:
      return "Geoid Height must be numeric.";
    case TagAction::Convergence:
      return "Convergance Angle must be numeric.";
    case TagAction::ScaleFactor:
      return "Scale Factor must be numeric.";
    case TagAction::PointName:
      return "Point Name can not exceeed 8 characters.";
    default:
      return "";
  }
}

// The lines that set the file's header.
bool IsHeaderLine(TagAction action) {
  switch (action) {
    case TagAction::ProjectLine:
    case TagAction::CoordinateSystem:
    case TagAction::Zone:
    case TagAction::HorizontalDatum:
    case TagAction::VerticalDatum:
    case TagAction::Units:
      return true;
    default:
      return false;
  }
}

// True when a reader has put any value into the working point.
bool HoldsData(const SurveyPoint& p) {
  return !p.PointName.empty() || p.Geometry != "P" || !p.FeatureCode.empty() ||
         !p.DescriptionLines.empty() || !p.ExtraLines.empty() || !p.GRText.empty() ||
         p.Northing != kNoValue || p.Easting != kNoValue || p.Elevation != kNoValue ||
         p.NorthingError != kNoValueF || p.EastingError != kNoValueF ||
         p.ElevationError != kNoValueF || p.Latitude != kNoValue || p.Longitude != kNoValue ||
         p.EllipsoidHeight != kNoValue || p.GeoidHeight != kNoValue || p.Convergence != kNoValue ||
         p.ScaleFactor != kNoValue || p.HorizontalIsControl || p.ElevationIsControl;
}

// Reads into a std::vector<SurveyPoint>, or, for a piece of a large input,
// into a PointRun whose memory goes back to the system once it is joined.
template <class Points>
class TaggedReader {
 public:
  TaggedReader(Ui& ui, const TaggedFormat& format, const std::string& path)
      : ui_(ui), format_(format), path_(path) {
    for (auto& a : actions_) a = TagAction::Unknown;
    for (auto& f : flags_) f = ControlFlag::Keep;
    addRules(kSharedRules);
    addRules(format.rules);
    points_.emplace_back();
  }

  // Reads the lines of the reader; false at a refused line (reported) or
  // when `stop` is set. `sizeHint` is the size of the whole input in bytes
  // when known (0 otherwise), `readyBytes` the part of it read here.
  bool readLines(LineReader& lines, std::uintmax_t sizeHint, std::uintmax_t readyBytes,
                 const std::atomic<bool>* stop = nullptr) {
    std::string_view line;
    while (lines.next(line)) {
      ++lineNumber_;
      if (!handle(line, lines.lineHasNul())) return false;
      bytesRead_ += line.size() + 2;
      if constexpr (std::is_same_v<Points, std::vector<SurveyPoint>>) {
        if (points_.size() == kEstimateAfter && sizeHint > bytesRead_) {
          // Size the list once from the density so far, rather than moving
          // every point at each doubling.
          const double perPoint = static_cast<double>(bytesRead_) / kEstimateAfter;
          const auto expected = static_cast<size_t>(static_cast<double>(sizeHint) / perPoint);
          const auto ready = static_cast<size_t>(static_cast<double>(readyBytes) / perPoint);
          ReservePoints(points_, expected + expected / 10 + kEstimateAfter,
                        std::min(ready, expected));
        }
      }
      if (stop && lineNumber_ % 4096 == 0 && stop->load(std::memory_order_relaxed)) return false;
    }
    return true;
  }

  // After the last line: false on a read error (reported).
  bool finish(const std::istream& in) {
    if (in.bad()) {
      ReportReadFailure(ui_, path_, "The input ended with a read error.");
      return false;
    }
    finishPoint();
    if (inChain_) chains_.push_back(std::move(chain_));
    return true;
  }

  // Makes this reader read a piece of an input of `bytes` bytes, from a
  // point section's first line: that line starts a point.
  void startPiece(size_t bytes) {
    inProject_ = true;
    points_.reserve(bytes / 64 + 16);  // memory is touched only as it is used
  }

  // True when the piece, read on its own, holds what reading it after what
  // this reader read would: this reader ends outside project and chain
  // sections with nothing to carry into the next point, and the piece met
  // no header line (its points take this reader's units).
  bool canJoin(const TaggedReader<PointRun>& piece) const {
    const SurveyPoint& last = points_.back();
    const bool recordCodeSet = format_.pointRecordCodes && !format_.projectSectionKeepsPoint;
    return !inProject_ && !inChain_ && (recordCodeSet || last.RecordCode.empty()) &&
           !piece.metHeader_;
  }

  // Appends the piece as if its lines had followed: its first line stores
  // this reader's working point.
  void join(TaggedReader<PointRun>& piece) {
    finishPoint();
    for (SurveyPoint& p : piece.points_) {
      p.HorizontalUnits = horizontalUnits_;
      p.VerticalUnits = verticalUnits_;
      points_.push_back(std::move(p));
    }
    for (SurveyChain& c : piece.chains_) chains_.push_back(std::move(c));
    chain_ = std::move(piece.chain_);
    inChain_ = piece.inChain_;
    inProject_ = piece.inProject_;
    lineNumber_ += piece.lineNumber_;
  }

  void storeInto(WorkArea& work) {
    work.InputHeader = std::move(header_);
    work.InputPoints = std::move(points_);
    if (format_.hasChains) work.InputChains = std::move(chains_);
  }

 private:
  void addRules(std::span<const TagRule> rules) {
    for (const TagRule& r : rules) {
      int i = TagIndex(r.tag[0], r.tag[1]);
      actions_[i] = r.action;
      flags_[i] = r.flag;
    }
  }

  bool handle(std::string_view line, bool holdsNul) {
    if (line.empty()) return lineRule(format_.blankLineRule);
    // A NUL byte is never part of a text file: binary input is refused
    // rather than carried along as unknown lines.
    if (holdsNul) {
      return lineRule("An " + std::string(format_.name) + " can not contain binary data.");
    }
    TagAction action = TagAction::Unknown;
    ControlFlag flag = ControlFlag::Keep;
    if (line.size() >= 3 && line[2] == ':') {
      int i = TagIndex(line[0], line[1]);
      if (i >= 0) {
        action = actions_[i];
        flag = flags_[i];
      }
    }
    std::string_view value = line.size() > 3 ? line.substr(3) : std::string_view();
    SurveyPoint& p = points_.back();
    if (IsHeaderLine(action)) metHeader_ = true;
    switch (action) {
      case TagAction::Unknown:
        unknown(line);
        return true;
      case TagAction::Ignore:
        return true;
      case TagAction::ProjectLine:
        header_.ProjectLine.assign(line);
        return true;
      case TagAction::Section:
        section(value);
        return true;
      case TagAction::PointName:
        if (value.size() > 8) return fieldError(action);
        p.PointName.assign(value);
        return true;
      case TagAction::Easting:
        setFlag(p.HorizontalIsControl, flag);
        return number(value, p.Easting, action);
      case TagAction::Northing:
        setFlag(p.HorizontalIsControl, flag);
        return number(value, p.Northing, action);
      case TagAction::Elevation:
        setFlag(p.ElevationIsControl, flag);
        return number(value, p.Elevation, action);
      case TagAction::EastingError:
        return single(value, p.EastingError, action);
      case TagAction::NorthingError:
        return single(value, p.NorthingError, action);
      case TagAction::ElevationError:
        return single(value, p.ElevationError, action);
      case TagAction::Latitude:
        return angle(value, p.Latitude, action);
      case TagAction::Longitude:
        return angle(value, p.Longitude, action);
      case TagAction::Convergence:
        return angle(value, p.Convergence, action);
      case TagAction::EllipsoidHeight:
        return number(value, p.EllipsoidHeight, action);
      case TagAction::GeoidHeight:
        return number(value, p.GeoidHeight, action);
      case TagAction::ScaleFactor:
        return number(value, p.ScaleFactor, action);
      case TagAction::Description:
        // A project section's PD lines describe the file, not a point.
        if (inProject_ && !format_.projectSectionKeepsPoint) {
          unknown(line);
        } else {
          AppendLine(p.DescriptionLines, line);
        }
        return true;
      case TagAction::FeatureCode:
        (inChain_ ? chain_.FeatureCode : p.FeatureCode).assign(value);
        return true;
      case TagAction::Geometry:
        p.Geometry.assign(value);
        return true;
      case TagAction::GRText:
        p.GRText.assign(value);
        return true;
      case TagAction::CoordinateSystem:
        header_.CoordinateSystem.assign(value);
        return true;
      case TagAction::Zone:
        header_.Zone.assign(value);
        return true;
      case TagAction::HorizontalDatum:
        header_.HorizontalDatum.assign(value);
        return true;
      case TagAction::VerticalDatum:
        header_.VerticalDatum.assign(value);
        return true;
      case TagAction::Units:
        if (value == "M") header_.HorizontalUnits = kMeters;
        if (value == "F") header_.HorizontalUnits = kUsSurveyFeet;
        if (value == "I") header_.HorizontalUnits = kInternationalFeet;
        header_.VerticalUnits = header_.HorizontalUnits;
        return true;
      case TagAction::EndChain:
        // A stray EG (no chain open) adds nothing.
        if (inChain_) {
          chains_.push_back(std::move(chain_));
          chain_ = SurveyChain{};
        }
        inChain_ = false;
        return true;
      case TagAction::ChainDescription:
        chainLine(chain_.Description, line);
        return true;
      case TagAction::ChainFG:
        if (inChain_) {
          chain_.FGText.assign(value);
        } else {
          unknown(line);
        }
        return true;
      case TagAction::ChainPointList:
        chainLine(chain_.PointListLines, line);
        return true;
      case TagAction::ChainLines:
        chainLine(chain_.ChainLines, line);
        return true;
      case TagAction::Refuse:
        return lineRule(format_.coordinateRule);
    }
    return true;
  }

  void section(std::string_view value) {
    std::string_view code = value.substr(0, 2);
    if (code == "PR") {
      metHeader_ = true;
      // The point before a project section is stored here, before the
      // section's UL line can change the units it was read in.
      if (!inProject_ && HoldsData(points_.back())) storePoint();
      inProject_ = true;
      return;
    }
    if (format_.hasChains && code == "CH") {
      if (inChain_) chains_.push_back(std::move(chain_));
      chain_ = SurveyChain{};
      StartChain(chain_);
      inChain_ = true;
      inProject_ = false;
      return;
    }
    if (format_.projectSectionKeepsPoint) {
      if (!inProject_) storePoint();
    } else {
      if (!inProject_ || HoldsData(points_.back())) {
        storePoint();
      } else {
        ResetPoint(points_.back());
      }
      if (format_.pointRecordCodes) points_.back().RecordCode.assign(value);
    }
    inProject_ = false;
  }

  // The working point is the last of the list. Storing it gives it the
  // header's units and starts a new working point, to which RecordCode
  // carries over.
  void finishPoint() {
    SurveyPoint& p = points_.back();
    if (horizontalUnits_ != header_.HorizontalUnits) horizontalUnits_ = header_.HorizontalUnits;
    if (verticalUnits_ != header_.VerticalUnits) verticalUnits_ = header_.VerticalUnits;
    p.HorizontalUnits = horizontalUnits_;
    p.VerticalUnits = verticalUnits_;
  }
  void storePoint() {
    finishPoint();
    points_.emplace_back();
    const SurveyPoint& stored = points_[points_.size() - 2];
    SurveyPoint& next = points_.back();
    if (!stored.RecordCode.empty()) next.RecordCode = stored.RecordCode;
  }

  void unknown(std::string_view line) {
    if (inProject_) {
      AppendLine(header_.HeaderExtraLines, line);
    } else if (inChain_) {
      AppendLine(chain_.ExtraLines, line);
    } else {
      AppendLine(points_.back().ExtraLines, line);
    }
  }

  // Chain lines outside a chain section are kept as unknown lines rather
  // than collected into a chain that is never stored.
  void chainLine(CompactText& field, std::string_view line) {
    if (inChain_) {
      AppendLine(field, line);
    } else {
      unknown(line);
    }
  }

  static void setFlag(bool& target, ControlFlag flag) {
    if (flag == ControlFlag::Set) target = true;
    if (flag == ControlFlag::Clear) target = false;
  }

  bool number(std::string_view value, double& target, TagAction action) {
    std::optional<double> v = ToNumber(value);
    if (!v) return fieldError(action);
    target = *v;
    return true;
  }

  bool single(std::string_view value, float& target, TagAction action) {
    std::optional<double> v = ToNumber(value);
    if (!v || std::fabs(*v) > FLT_MAX) return fieldError(action);
    target = static_cast<float>(*v);
    return true;
  }

  // The packed reader refuses (throws for) every text but [+-]digits[.digits].
  bool angle(std::string_view value, double& target, TagAction action) {
    try {
      target = Angles_PackedToRadians(ui_, value);
    } catch (const std::exception&) {
      return fieldError(action);
    }
    return true;
  }

  std::string heading(bool fieldLayout) const {
    std::string n = std::to_string(lineNumber_);
    std::string text = "Invalid " + std::string(format_.name);
    if (fieldLayout) return text + ": '" + path_ + "'" + std::string(kCrLf) + "Error on Line: " + n;
    return text + " '" + path_ + "'." + std::string(kCrLf) + "Error on line " + n + ".";
  }

  bool show(bool fieldLayout, std::string_view message) {
    ui_.message(heading(fieldLayout) + std::string(kCrLf) + std::string(message), Icon::Exclamation,
                Buttons::Ok, "Invalid " + std::string(format_.name));
    return false;
  }

  bool lineRule(std::string_view rule) { return show(false, rule); }
  bool fieldError(TagAction action) {
    return show(!format_.fieldErrorsAsLineRule, FieldMessage(action));
  }

  Ui& ui_;
  const TaggedFormat& format_;
  const std::string& path_;
  TagAction actions_[kTagCount];
  ControlFlag flags_[kTagCount];

  template <class>
  friend class TaggedReader;

  std::int64_t lineNumber_ = 0;
  std::uintmax_t bytesRead_ = 0;
  FileHeader header_;
  CompactText horizontalUnits_, verticalUnits_;  // the header's, shared by the points
  Points points_;                                // the last one is the working point
  std::vector<SurveyChain> chains_;
  SurveyChain chain_;
  bool inProject_ = false;
  bool inChain_ = false;
  bool metHeader_ = false;  // a line that sets the header, or a project section
};

// A large mapped input is cut at point sections into pieces read side by
// side: the first reader takes them from the front, helper threads from the
// back, each piece claimed once, so that all end together whatever the pace
// of each core. A helper's piece is joined only when it read without a word
// and what comes before it ends where it can follow; otherwise the first
// reader reads on from that piece to the end.
class PieceReaders {
 public:
  PieceReaders(const TaggedFormat& format, const std::string& path)
      : format_(format), path_(path) {}
  ~PieceReaders() { stop(); }

  // Cuts the input and starts the helpers when it is worth it; `first` then
  // ends at the end of the first piece.
  void start(LineReader& first) {
    constexpr size_t kLeast = 16 << 20;
    const unsigned cores = std::thread::hardware_concurrency();
    mapped_ = first.mapping();
    if (!mapped_ || mapped_->bytes().size() < kLeast || cores < 2) return;
    const std::string_view bytes = mapped_->bytes();
    // Small enough that the last pieces end close together, large enough
    // that each is worth a reader; a piece's points are freed once joined.
    const size_t step = std::clamp<size_t>(bytes.size() / 32, 1 << 20, 8 << 20);
    std::vector<size_t> cuts{0};
    for (size_t at = step; at < bytes.size(); at += step) {
      const size_t cut = PointSectionAfter(bytes, at);
      if (cut > cuts.back()) cuts.push_back(cut);
    }
    if (cuts.size() < 2) return;
    cuts.push_back(bytes.size());
    count_ = cuts.size() - 1;
    pieces_ = std::make_unique<Piece[]>(count_);
    for (size_t i = 0; i < count_; ++i) {
      pieces_[i].begin = cuts[i];
      pieces_[i].end = cuts[i + 1];
    }
    pieces_[0].claimed = true;
    next_ = 1;
    back_ = static_cast<std::ptrdiff_t>(count_);
    first.stopAt(pieces_[0].end);
    first.countReadBeside(&readBeside_);
    try {
      for (unsigned i = 0; i < std::min(cores - 1, 3u); ++i)
        helpers_.emplace_back([this] { help(); });
    } catch (const std::system_error&) {
      // With fewer helpers the first reader claims more pieces itself.
    }
  }

  // The share of `size` bytes the first reader can expect to read.
  std::uintmax_t firstShare(std::uintmax_t size) const { return size / (helpers_.size() + 1); }

  // The first reader at the end of its pieces: claims the next piece and
  // lets `first` read into it; false when a helper has it or none is left.
  bool claimNext(LineReader& first) {
    if (next_ >= count_ || pieces_[next_].claimed.exchange(true)) return false;
    const Piece& p = pieces_[next_++];
    if (next_ == count_) {
      first.readOnFrom(p.begin);
    } else {
      first.stopAt(p.end);
    }
    return true;
  }

  // Waits for the helpers and joins their pieces to `first` in order. True
  // when `first` must read on: `lines` then go on at the first piece that
  // cannot be joined.
  bool joinInto(TaggedReader<std::vector<SurveyPoint>>& first, LineReader& lines) {
    for (std::thread& t : helpers_) t.join();
    helpers_.clear();
    for (size_t i = next_; i < count_; ++i) {
      Piece& p = pieces_[i];
      if (!p.read || !p.ui.quiet() || !first.canJoin(*p.reader)) {
        lines.readOnFrom(p.begin);
        return true;
      }
      first.join(*p.reader);
      p.reader.reset();
    }
    return false;
  }

 private:
  struct Piece {
    size_t begin = 0, end = 0;
    std::atomic<bool> claimed{false};
    DeferredUi ui;
    std::optional<TaggedReader<PointRun>> reader;
    bool read = false;
  };

  // The start of the first line "AC:" of a point section within 1 MiB
  // after `from`, or 0.
  static size_t PointSectionAfter(std::string_view bytes, size_t from) {
    const std::string_view window = bytes.substr(0, std::min(bytes.size(), from + (1 << 20)));
    for (size_t at = window.find("\nAC:", from); at != std::string_view::npos;
         at = window.find("\nAC:", at + 1)) {
      const std::string_view code = window.substr(at + 4, 2);
      if (code != "PR" && code != "CH") return at + 1;
    }
    return 0;
  }

  // A helper: claims pieces from the back until it meets the first reader.
  void help() {
    CompactText::Pool pool;
    for (;;) {
      const std::ptrdiff_t i = back_.fetch_sub(1) - 1;
      if (i <= 0 || stop_ || pieces_[i].claimed.exchange(true)) return;
      Piece& p = pieces_[i];
      try {
        p.reader.emplace(p.ui, format_, path_);
        p.reader->startPiece(p.end - p.begin);
        LineReader lines(*mapped_, p.begin, p.end);
        p.read = p.reader->readLines(lines, 0, 0, &stop_) && !lines.failed();
      } catch (...) {
        p.read = false;
      }
      mapped_->release(p.begin, p.end);  // the reader lets go only of pages well behind it
      readBeside_ += p.end - p.begin;
    }
  }

  void stop() {
    stop_ = true;
    for (std::thread& t : helpers_) t.join();
  }

  const TaggedFormat& format_;
  const std::string& path_;
  MappedInputStream::Buffer* mapped_ = nullptr;
  std::unique_ptr<Piece[]> pieces_;
  size_t count_ = 0;
  size_t next_ = 0;  // the next piece the first reader may claim
  std::atomic<std::ptrdiff_t> back_{0};
  std::atomic<bool> stop_{false};
  std::atomic<std::uintmax_t> readBeside_{0};
  std::vector<std::thread> helpers_;
};

// Appends each line of a CR LF-joined field with CR LF; empty lines are
// never written.
void WriteLines(std::string& out, std::string_view text) {
  while (!text.empty()) {
    size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    if (lf == std::string_view::npos) {
      text = {};
    } else {
      text.remove_prefix(lf + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    }
    if (!line.empty()) {
      out += line;
      out += kCrLf;
    }
  }
}

// The unit code of a unit name, or nullptr.
const char* UnitCode(std::string_view unit) {
  if (unit == kMeters) return "M";
  if (unit == kUsSurveyFeet) return "F";
  if (unit == kInternationalFeet) return "I";
  return nullptr;
}

// True when values in `from` can be expressed in `to`.
bool Convertible(std::string_view from, std::string_view to) {
  return from == to || Distances_Convert(1.0, from, to) != kNoValue;
}

float ToSingle(double v) {
  if (v > FLT_MAX) return FLT_MAX;
  if (v < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(v);
}

// Makes the text of a tagged file into a string; one writer per block of
// points when blocks are made side by side.
class TaggedWriter {
 public:
  TaggedWriter(Ui& ui, const TaggedFormat& format, const WorkArea& work, CompactText unit,
               std::string& out, OutputNotes& notes)
      : ui_(ui), format_(format), unit_(std::move(unit)), out_(out), notes_(notes) {
    bool all = !work.ConversionOptionsActive;
    latLong_ = all || work.OutputLatLong;
    convergence_ = all || work.OutputConvergence;
    scaleFactor_ = all || work.OutputScaleFactor;
  }

  void header(const FileHeader& h) {
    WriteLines(out_, h.ProjectLine);
    line("AC:PR");
    line(VersionLine());
    WriteLines(out_, h.HeaderExtraLines);
    text("CS:", h.CoordinateSystem);
    text("ZN:", h.Zone);
    text("HD:", h.HorizontalDatum);
    if (h.VerticalDatum != "None") text("VD:", h.VerticalDatum);
    if (!unit_.empty()) tagged("UL:", h.HorizontalUnits);
  }

  void point(SurveyPoint& p) {
    if (p.PointName.size() > 8) {
      notes_.add("have names longer than 8 characters and will not read back", p.PointName);
    }
    convert(p);
    if (format_.pointOpening.empty()) {
      tagged("AC:", p.RecordCode);
    } else {
      line(format_.pointOpening);
    }
    tagged("PN:", p.PointName);

    bool controlH = format_.coordinates == CoordinateTags::Control ||
                    (format_.coordinates == CoordinateTags::ByFlags && p.HorizontalIsControl);
    bool controlZ = format_.coordinates == CoordinateTags::Control ||
                    (format_.coordinates == CoordinateTags::ByFlags && p.ElevationIsControl);
    const char* n = controlH ? "YC:" : "YY:";
    const char* e = controlH ? "XC:" : "XX:";
    const char* z = controlZ ? "ZC:" : "ZZ:";
    if (p.GridMissing) {
      tagged(n, "-99999");
      tagged(e, "-99999");
      if (p.Elevation != kNoValue) {
        fixed(z, p.Elevation, 4);
      } else {
        tagged(z, "-99999");
      }
    } else {
      fixed(n, p.Northing, 4);
      fixed(e, p.Easting, 4);
      fixed(z, p.Elevation, 4);
    }

    if (latLong_) {
      angle("LT:", p.Latitude, p.LatitudeHemisphere, "N");
      angle("LG:", p.Longitude, p.LongitudeHemisphere, "W");
    }
    optional("HE:", p.EllipsoidHeight, 3);
    WriteLines(out_, p.DescriptionLines);
    text("FE:", p.FeatureCode);
    if (format_.writesGeometry) text("GM:", p.Geometry);
    optional("HG:", p.GeoidHeight, 3);
    if (scaleFactor_) optional("SF:", p.ScaleFactor, 8);
    if (convergence_ && p.Convergence != kNoValue) packed("CA:", p.Convergence, 1);
    text("GR:", p.GRText);
    WriteLines(out_, p.ExtraLines);
    optional("SY:", p.NorthingError, 4);
    optional("SX:", p.EastingError, 4);
    optional("SZ:", p.ElevationError, 4);
  }

  void chains(const std::vector<SurveyChain>& chains) {
    line("BG:BEGIN CHAIN LIST");
    for (const SurveyChain& c : chains) {
      line("AC:CH");
      text("FE:", c.FeatureCode);
      WriteLines(out_, c.Description);
      text("FG:", c.FGText);
      WriteLines(out_, c.PointListLines);
      WriteLines(out_, c.ChainLines);
      WriteLines(out_, c.ExtraLines);
    }
    line("EG:END CHAIN LIST");
    tagged("CP:", ChainListDate(std::time(nullptr)));
  }

 private:
  // Converts the linear values of the point into the output unit and stores
  // them back. A value whose unit cannot be converted stays as it is (and
  // keeps its unit) rather than turning into the no-value marker.
  void convert(SurveyPoint& p) {
    if (p.HorizontalUnits != unit_ && Convertible(p.HorizontalUnits, unit_)) {
      std::string_view from = p.HorizontalUnits;
      p.Northing = Distances_Convert(p.Northing, from, unit_);
      p.Easting = Distances_Convert(p.Easting, from, unit_);
      p.NorthingError = ToSingle(Distances_Convert(p.NorthingError, from, unit_));
      p.EastingError = ToSingle(Distances_Convert(p.EastingError, from, unit_));
      p.ElevationError = ToSingle(Distances_Convert(p.ElevationError, from, unit_));
      p.HorizontalUnits = unit_;
    }
    if (p.VerticalUnits != unit_ && Convertible(p.VerticalUnits, unit_)) {
      std::string_view from = p.VerticalUnits;
      p.Elevation = Distances_Convert(p.Elevation, from, unit_);
      p.EllipsoidHeight = Distances_Convert(p.EllipsoidHeight, from, unit_);
      p.GeoidHeight = Distances_Convert(p.GeoidHeight, from, unit_);
      p.VerticalUnits = unit_;
    }
  }

  void angle(const char* tag, double& value, CompactText& hemisphere, const char* to) {
    double v = Angles_ConvertHemisphere(value, hemisphere, to);
    if (v == kNoValue) return;
    value = v;
    if (hemisphere != to) hemisphere = to;
    packed(tag, v, 5);
  }
  void packed(std::string_view tag, double radians, int decimals) {
    char buf[kPackedMax];
    tagged(tag, std::string_view(buf, Angles_RadiansToPackedTo(buf, ui_, radians, decimals)));
  }

  void line(std::string_view text) {
    out_ += text;
    out_ += kCrLf;
  }
  // A short line is put together here and appended at once.
  void tagged(std::string_view tag, std::string_view value) {
    char buf[64];
    if (tag.size() + value.size() + 2 > sizeof buf) {
      out_ += tag;
      line(value);
      return;
    }
    // copy_n: an empty value may have no data pointer at all.
    std::copy_n(tag.data(), tag.size(), buf);
    std::copy_n(value.data(), value.size(), buf + tag.size());
    std::memcpy(buf + tag.size() + value.size(), "\r\n", 2);
    out_.append(buf, tag.size() + value.size() + 2);
  }
  void text(std::string_view tag, std::string_view value) {
    if (!value.empty()) tagged(tag, value);
  }
  // The number is formatted in place after the tag (tags are a few letters).
  void fixed(std::string_view tag, double value, int decimals) {
    char buf[8 + kFixedMax + 2];
    if (tag.size() > 8) return tagged(tag, FormatFixed(value, decimals));
    std::copy_n(tag.data(), tag.size(), buf);
    const size_t n = tag.size() + FormatFixedTo(buf + tag.size(), value, decimals);
    std::memcpy(buf + n, "\r\n", 2);
    out_.append(buf, n + 2);
  }
  void optional(std::string_view tag, double value, int decimals) {
    if (value != kNoValue) fixed(tag, value, decimals);
  }

  Ui& ui_;
  const TaggedFormat& format_;
  CompactText unit_;  // shared by the converted points
  std::string& out_;
  OutputNotes& notes_;
  bool latLong_;
  bool convergence_;
  bool scaleFactor_;
};

}  // namespace

bool ReadTaggedStream(Ui& ui, WorkArea& work, std::istream& in, const std::string& path,
                      const TaggedFormat& format, std::uintmax_t sizeHint) {
  CompactText::Pool pool;
  TaggedReader<std::vector<SurveyPoint>> reader(ui, format, path);
  LineReader lines(in, ui.progress());
  PieceReaders pieces(format, path);
  pieces.start(lines);
  const std::uintmax_t share = pieces.firstShare(sizeHint);
  do {
    if (!reader.readLines(lines, sizeHint, share)) return false;
  } while (pieces.claimNext(lines));
  if (pieces.joinInto(reader, lines) && !reader.readLines(lines, sizeHint, sizeHint)) return false;
  if (!reader.finish(in)) return false;
  reader.storeInto(work);
  return true;
}

bool ReadTaggedFile(Ui& ui, WorkArea& work, const std::string& path, const TaggedFormat& format) {
  std::unique_ptr<std::istream> in = OpenSurveyInput(ui, path);
  if (!in) return false;
  std::error_code ec;
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  return ReadTaggedStream(ui, work, *in, path, format, ec ? 0 : size);
}

bool WriteTaggedFile(Ui& ui, WorkArea& work, const std::string& path, const TaggedFormat& format) {
  FileHeader& h = work.OutputHeader;
  std::string unit = h.HorizontalUnits.starts_with("DDD") ? h.VerticalUnits : h.HorizontalUnits;
  if (const char* code = UnitCode(unit)) h.HorizontalUnits = std::string(code);

  TextFileWriter out(path);
  if (!out.open()) {
    ReportWriteFailure(ui, path, out.error());
    return false;
  }
  const CompactText unitText(unit);  // one copy shared by every point written
  OutputNotes notes;
  std::string text;
  TaggedWriter(ui, format, work, unitText, text, notes).header(h);
  out.raw(text);
  WritePointBlocks(
      ui, out, notes, work.OutputPoints.size(),
      [&](size_t begin, size_t end, std::string& blockText, Ui& blockUi, OutputNotes& blockNotes) {
        TaggedWriter writer(blockUi, format, work, unitText, blockText, blockNotes);
        for (size_t i = begin; i < end; ++i) writer.point(work.OutputPoints[i]);
      });
  if (format.hasChains && !work.OutputChains.empty()) {
    text.clear();
    TaggedWriter(ui, format, work, unitText, text, notes).chains(work.OutputChains);
    out.raw(text);
  }
  if (!out.commit()) {
    ReportWriteFailure(ui, path, out.error());
    return false;
  }
  notes.show(ui, path);
  return true;
}

std::string ChainListDate(std::int64_t unixTime) {
  std::time_t t = static_cast<std::time_t>(unixTime);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
  return buf;
}

}  // namespace zv
