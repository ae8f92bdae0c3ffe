/*
 * Reads and writes a fixed-column survey point text format: tagged header lines (a three-character
 * tag such as "HD:" and a value), then groups of points, each opened by a GR: line. WsiReader
 * walks the lines once and fills the work area's input header and point list. Unknown tags and
 * untagged lines are kept as header or point extra lines, so the writer can put them back.
 * WsiWriter writes the header from the output header's fields and extra lines, then one group per
 * distinct group name, with rows in the same 1-based columns the reader cuts. TakeTaggedLine,
 * shared by both sides, pulls tagged lines out of such CRLF-separated text.
 */
#include "survey/WsiFile.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <new>
#include <unordered_map>
#include <vector>

#if defined(__linux__)
#endif

#include "geodesy/Angles.h"
#include "platform/Strings.h"
#include "platform/TextIo.h"
#include "survey/SurveyFiles.h"

namespace zv {

namespace {

// Written under each GR: line; the reader skips this line without checking its text.
constexpr const char* kHeading =
    "     PT ID           X              Y              Z      REMARKS         AH  AV";
constexpr const char* kUnclassified = "UNCLASSIFIED POINTS";
// The writer follows the rows of this group with their OW:, TY:, NM: and description lines.
constexpr const char* kBenchMarks = "BENCH MARKS";

// Cuts the 1-based, inclusive columns first..last, as the row layout is described. A line ending
// inside the range gives what is there, and one ending before `first` gives an empty view; e.g.
// Cols("  P12", 3, 10) is "P12".
std::string_view Cols(std::string_view line, size_t first, size_t last) {
  if (first > line.size()) return {};
  return line.substr(first - 1, last - first + 1);
}

// Entries are separated by CRLF, the separator TakeTaggedLine splits on, so writeRow can later
// take them back out by their prefix.
void AppendTagged(CompactText& field, std::string_view prefix, std::string_view value) {
  if (!field.empty()) field += "\r\n";
  field.append(prefix, value);
}

// A length in `unit` to metres. A point without a unit name is taken as it
// is, rather than losing its coordinates to an unknown-unit -99999.
double ToMetres(double value, std::string_view unit) {
  if (unit.empty()) return value;
  return Distances_Convert(value, unit, "M");
}

// Parse state for one stream: header_ collects header tags, point_ is the row still being filled
// (havePoint_ says whether it exists) and points_ holds the finished ones. A point is pushed only
// when the next row starts or at end of input.
class WsiReader {
 public:
  WsiReader(Ui& ui, std::istream& in) : ui_(ui), in_(in), reader_(in, ui.progress()) {}

  bool read(WorkArea& work) {
    // Reserves room for one point per 64 bytes still to be read, an estimate only.
    ReservePoints(points_, BytesLeft(in_) / 64);
    // Units are fixed to metres up front, since any UL: other than M ends the read.
    header_.HorizontalUnits = kMeters;
    header_.VerticalUnits = kMeters;
    std::string_view line;
    while (nextLine(line)) {
      // The writer emits AC:PR as its first line and it carries nothing to keep; empty lines
      // between groups are dropped as well.
      if (line.empty() || line == "AC:PR") continue;
      // The tag is the first three characters, colon included. A shorter line is its own tag,
      // matches no case below and lands among the extra lines.
      std::string_view tag = line.substr(0, 3);
      std::string_view value = line.size() > 3 ? line.substr(3) : std::string_view();
      if (tag == "HD:") {
        header_.HorizontalDatum = value;
      } else if (tag == "CS:") {
        header_.CoordinateSystem = value;
      } else if (tag == "ZN:") {
        header_.Zone = value;
      } else if (tag == "VD:") {
        header_.VerticalDatum = value;
      } else if (tag == "HT:") {
        // From here on rows store Z as ellipsoid height, and a vertical datum read so far is
        // dropped; a VD: line after this one sets it again. The HT line itself is still kept among
        // the extra lines.
        if (value == "ELLIP") {
          header_.VerticalDatum.clear();
          zIsEllipsoidHeight_ = true;
        }
        AppendLine(header_.HeaderExtraLines, line);
      } else if (tag == "UL:") {
        // Any unit other than M stops the read at once, before later lines are looked at.
        if (value != "M") {
          ui_.message("Invalid WSI File.  Units must be metric.", Icon::Exclamation, Buttons::Ok,
                      kAppTitle);
          return false;
        }
      } else if (tag == "GR:") {
        // Every row of the group is tagged with this name. group() consumes the group's own lines,
        // and this loop resumes after its closing empty line.
        group_.assign(value);
        group();
      } else {
        AppendLine(header_.HeaderExtraLines, line);
      }
    }
    // failed_ means a line holding a NUL was already reported; bad() means a read error cut the
    // stream short, as opposed to a normal end of file.
    if (failed_) return false;
    if (in_.bad()) {
      ui_.message("Invalid WSI File.  The file could not be read to its end.", Icon::Exclamation,
                  Buttons::Ok, kAppTitle);
      return false;
    }
    // The last row is only complete at end of input, so it is pushed here.
    if (havePoint_) points_.push_back(std::move(point_));
    work.InputHeader = std::move(header_);
    work.InputPoints = std::move(points_);
    return true;
  }

 private:
  // Every line passes through here, so lineNumber_ is the 1-based number of the line just read. A
  // NUL byte sets failed_, which ends the group loop and the main loop alike.
  bool nextLine(std::string_view& line) {
    if (failed_ || !reader_.next(line)) return false;
    ++lineNumber_;
    if (line.find('\0') != std::string_view::npos) {
      failed_ = true;
      ui_.message("Invalid WSI File.  Line " + std::to_string(lineNumber_) + " holds binary data.",
                  Icon::Exclamation, Buttons::Ok, kAppTitle);
      return false;
    }
    return true;
  }

  // The group's empty line, heading and rule are skipped; rows and their
  // lines follow until an empty line.
  void group() {
    std::string_view line;
    // After three reads `line` holds the rule line; if that is empty, the group has no rows and
    // the loop below never starts.
    for (int i = 0; i < 3; ++i) {
      if (!nextLine(line)) return;
    }
    while (!line.empty() && nextLine(line)) {
      // Rows are recognised by two leading spaces; any other non-empty line belongs to the row
      // above it.
      if (line.substr(0, 2) == "  ") {
        row(line);
      } else if (line.empty()) {
        break;
      } else if (!havePoint_) {
        // Nothing to attach the line to yet: keep it with the header.
        AppendLine(header_.HeaderExtraLines, line);
      } else if (line.substr(0, 3) == "PD:") {
        // PD: lines go to the description, which the writer emits after the rows of the BENCH
        // MARKS group.
        AppendLine(point_.DescriptionLines, line);
      } else {
        AppendLine(point_.ExtraLines, line);
      }
    }
  }

  // Starts a new point from a row, pushing the previous one first. Fields are cut at the columns
  // writeRow writes: name 3-10, X 13-26, Y 29-41, Z 44-56, remarks 59-72, AH 75-76, AV 79-80. A
  // blank or non-numeric column leaves the reset value in place.
  void row(std::string_view line) {
    if (havePoint_) points_.push_back(std::move(point_));
    havePoint_ = true;
    ResetPoint(point_);
    point_.PointName = Trim(Cols(line, 3, 10));
    point_.GRText = group_;
    if (auto x = ToNumber(Trim(Cols(line, 13, 26)))) point_.Easting = *x;
    if (auto y = ToNumber(Trim(Cols(line, 29, 41)))) point_.Northing = *y;
    if (auto z = ToNumber(Trim(Cols(line, 44, 56)))) {
      (zIsEllipsoidHeight_ ? point_.EllipsoidHeight : point_.Elevation) = *z;
    }
    std::string_view remarks = Trim(Cols(line, 59, 72));
    if (!remarks.empty()) point_.FeatureCode = remarks;
    std::string_view ah = Trim(Cols(line, 75, 76));
    // AH and AV have no point field, so they ride along as tagged extra lines, which writeRow
    // takes back out into their columns.
    if (!ah.empty()) AppendTagged(point_.ExtraLines, "AH:", ah);
    std::string_view av = Trim(Cols(line, 79, 80));
    if (!av.empty()) AppendTagged(point_.ExtraLines, "AV:", av);
    // These are always metres here, set before the main loop.
    point_.HorizontalUnits = header_.HorizontalUnits;
    point_.VerticalUnits = header_.VerticalUnits;
  }

  Ui& ui_;
  std::istream& in_;
  LineReader reader_;
  size_t lineNumber_ = 0;
  bool failed_ = false;

  FileHeader header_;
  std::vector<SurveyPoint> points_;
  SurveyPoint point_;
  bool havePoint_ = false;
  bool zIsEllipsoidHeight_ = false;
  std::string group_;
};

// Appends `text` aligned in `width` columns, cut to its first `width`
// characters; false when it had to be cut.
bool AppendRight(std::string& out, std::string_view text, size_t width) {
  // E.g. "P1" in 8 columns gets six spaces first, while "ABCDEFGHIJ" keeps "ABCDEFGH" and returns
  // false.
  if (text.size() < width) out.append(width - text.size(), ' ');
  out.append(text.substr(0, width));
  return text.size() <= width;
}

// Like AppendRight but padded after the text; used for the left-aligned remarks and the AH and AV
// columns.
bool AppendLeft(std::string& out, std::string_view text, size_t width) {
  out.append(text.substr(0, width));
  if (text.size() < width) out.append(width - text.size(), ' ');
  return text.size() <= width;
}

// Notes are gathered per point while writing and shown together once the file is committed.
constexpr std::string_view kCutNote = "had values cut to fit their columns";
constexpr std::string_view kNoUnitNote = "had no unit and were taken as metres";

// Writes work_.OutputHeader and OutputPoints and changes both in place. Header units become
// metres, point coordinates are converted to metres, and tagged lines are removed from the extra
// lines as they are written.
class WsiWriter {
 public:
  WsiWriter(Ui& ui, WorkArea& work, const std::string& path)
      : ui_(ui), work_(work), path_(path), out_(path) {}

  // The checks and header changes run before the file is opened, so a refusal leaves no file
  // behind; notes are shown only after a successful commit.
  bool write() {
    FileHeader& header = work_.OutputHeader;
    if (header.CoordinateSystem == kGeographicCoordinates) {
      ui_.message("A Wisconsin Summary Index File must contain plane coordinates.",
                  Icon::Exclamation, Buttons::Ok, "Plane Coordiantes Required");
      return false;
    }
    // Copied from a string: assigning the literal trips a false -Wrestrict of
    // GCC 12 at -O3.
    static const std::string kMetres = "M";
    header.HorizontalUnits = kMetres;
    header.VerticalUnits = kMetres;
    chooseHeightKind();
    if (!out_.open()) {
      ReportWriteFailure(ui_, path_, out_.error());
      return false;
    }
    writeHeader(header);
    writeGroups();
    if (!out_.commit()) {
      ReportWriteFailure(ui_, path_, out_.error());
      return false;
    }
    notes_.show(ui_, path_);
    return true;
  }

 private:
  // The Z column holds elevations. A file whose points carry ellipsoid
  // heights only (such as one read with HT:ELLIP) keeps them as such.
  void chooseHeightKind() {
    // E.g. if some points have elevations and others ellipsoid heights, elevations are written.
    // Ellipsoid heights are used only when no point has an elevation and at least one has an
    // ellipsoid height.
    bool anyElevation = false, anyEllipsoid = false;
    for (const SurveyPoint& p : work_.OutputPoints) {
      anyElevation = anyElevation || p.Elevation != kNoValue;
      anyEllipsoid = anyEllipsoid || p.EllipsoidHeight != kNoValue;
    }
    ellipsoidHeights_ = !anyElevation && anyEllipsoid;
  }

  // Moves a tagged line, whole, from the extra text to the file; nothing is written when the tag
  // is absent.
  void take(std::string& extra, std::string_view tag) {
    std::string line = TakeTaggedLine(extra, tag, true, true);
    if (!line.empty()) out_.line(line);
  }

  // Known tags are written in a fixed order, each removed from the extra text as it goes. What
  // remains is written after the empty line without repeating any of them.
  void writeHeader(FileHeader& header) {
    std::string& extra = header.HeaderExtraLines;
    out_.line("AC:PR");
    take(extra, "ID:");
    take(extra, "CL:");
    std::string project = TakeTaggedLine(extra, "PR:", true, true);
    // A project line read from a tagged file is not among the extra lines.
    if (project.empty()) project = header.ProjectLine;
    if (!project.empty()) out_.line(project);
    take(extra, "HY:");
    take(extra, "CO:");
    // Tags that stand for header fields or fixed lines are dropped from the extras, so the values
    // written below come from the fields alone and none appears twice.
    for (std::string_view tag : {"AC:", "HD:", "CS:", "ZN:", "VD:", "HT:", "UL:"})
      TakeTaggedLine(extra, tag, true, true);
    if (!header.HorizontalDatum.empty()) out_.line("HD:" + header.HorizontalDatum);
    if (!header.CoordinateSystem.empty()) out_.line("CS:" + header.CoordinateSystem);
    if (!header.Zone.empty()) out_.line("ZN:" + header.Zone);
    if (!header.VerticalDatum.empty()) out_.line("VD:" + header.VerticalDatum);
    // HT: follows the choice made in chooseHeightKind, not any HT line that was read in.
    out_.line(ellipsoidHeights_ ? "HT:ELLIP" : "HT:ORTHO");
    out_.line("UL:" + header.HorizontalUnits);
    // A VR: line read in is kept; otherwise the line comes from VersionLine.
    std::string version = TakeTaggedLine(extra, "VR:", true, true);
    if (version.empty()) {
      version = VersionLine();
    }
    out_.line(version);
    take(extra, "RE:");
    take(extra, "DT:");
    // Tags I0: through I9:, in digit order, made by rewriting the middle character of one buffer.
    char tag[] = "I0:";
    for (char digit = '0'; digit <= '9'; ++digit) {
      tag[1] = digit;
      take(extra, tag);
    }
    out_.line("");
    // The remaining extra lines, still CRLF-separated, go out as one block.
    if (!extra.empty()) out_.line(extra);
  }

  void writeGroups() {
    // Group names in order of first appearance; unnamed points last.
    std::vector<std::string_view> names;
    std::vector<std::vector<size_t>> members;
    std::vector<size_t> unnamed;
    // Keys are views into the points' GRText strings; writing changes other fields of the points
    // but never GRText, so the views stay valid.
    std::unordered_map<std::string_view, size_t> index;
    std::vector<SurveyPoint>& points = work_.OutputPoints;
    for (size_t i = 0; i < points.size(); ++i) {
      std::string_view name = points[i].GRText;
      if (name.empty()) {
        unnamed.push_back(i);
        continue;
      }
      // try_emplace leaves an existing index alone, so a repeated name joins its first group; e.g.
      // names A, B, A give group A {0, 2}, then B {1}.
      auto [it, added] = index.try_emplace(name, names.size());
      if (added) {
        names.push_back(name);
        members.emplace_back();
      }
      members[it->second].push_back(i);
    }
    for (size_t g = 0; g < names.size(); ++g) writeGroup(names[g], members[g]);
    if (!unnamed.empty()) writeGroup(kUnclassified, unnamed);
  }

  // Each group is a blank line, the GR: line, a blank line, the heading and an 80-character rule;
  // the last three are the lines the reader skips after GR:.
  void writeGroup(std::string_view name, const std::vector<size_t>& members) {
    out_.line("");
    std::string& b = out_.buffer();
    b += "GR:";
    b += name;
    out_.lineDone();
    out_.line("");
    out_.line(kHeading);
    out_.line(std::string(80, '='));
    const bool benchMarks = name == kBenchMarks;
    // before counts the rows written in earlier groups; it and the total are handed to
    // WritePointBlocks for the progress.
    const size_t before = written_;
    written_ += members.size();
    WritePointBlocks(
        ui_, out_, notes_, members.size(),
        [&](size_t begin, size_t end, std::string& text, Ui&, OutputNotes& notes) {
          std::string number;
          for (size_t k = begin; k < end; ++k) {
            SurveyPoint& p = work_.OutputPoints[members[k]];
            writeRow(text, p, notes, number);
            if (!benchMarks) continue;
            for (std::string_view tag : {"OW:", "TY:", "NM:"}) {
              // Bench mark lines are copied whole but left in ExtraLines, since remove is false.
              std::string line = TakeTaggedLine(p.ExtraLines, tag, true, false);
              if (!line.empty()) text.append(line).append("\r\n");
            }
            if (!p.DescriptionLines.empty()) text.append(p.DescriptionLines).append("\r\n");
          }
        },
        before, work_.OutputPoints.size());
  }

  // A number too wide for its column loses decimals; one that does not fit
  // even without them is left blank, so that it reads back as absent rather
  // than as another number.
  static bool appendNumber(std::string& b, double value, size_t width, std::string& number) {
    // Tries 3 decimals down to 0. E.g. if the three-decimal text is 14 characters and the
    // two-decimal one 13, a 13-wide column takes the latter and the row gets the cut note.
    for (int decimals = 3; decimals >= 0; --decimals) {
      number.clear();
      AppendFixed(number, value, decimals);
      if (number.size() <= width) {
        AppendRight(b, number, width);
        // Only the full three decimals count as fitting; fewer raise the cut note.
        return decimals == 3;
      }
    }
    // Not even 0 decimals fit: the column is written blank.
    b.append(width, ' ');
    return false;
  }

  // One row into b; `number` is scratch space.
  void writeRow(std::string& b, SurveyPoint& p, OutputNotes& notes, std::string& number) const {
    // Noted before conversion, because ToMetres returns a value without a unit unchanged.
    if ((p.HorizontalUnits.empty() && (p.Easting != kNoValue || p.Northing != kNoValue)) ||
        (p.VerticalUnits.empty() && (p.Elevation != kNoValue || p.EllipsoidHeight != kNoValue))) {
      notes.add(kNoUnitNote, p.PointName);
    }
    // Converts the point's own fields in place, so OutputPoints holds metres afterwards.
    p.Northing = ToMetres(p.Northing, p.HorizontalUnits);
    p.Easting = ToMetres(p.Easting, p.HorizontalUnits);
    // height refers to whichever field the Z column shows for this file.
    double& height = ellipsoidHeights_ ? p.EllipsoidHeight : p.Elevation;
    height = ToMetres(height, p.VerticalUnits);
    // The AH and AV values, the text after the tag, are removed from the extras so they appear
    // only in their columns.
    std::string ah = TakeTaggedLine(p.ExtraLines, "AH:", false, true);
    std::string av = TakeTaggedLine(p.ExtraLines, "AV:", false, true);

    bool fits = true;
    // Each field is preceded by two spaces, which puts it at the columns row() reads.
    b += "  ";
    fits &= AppendRight(b, p.PointName, 8);
    // Easting alone decides whether X and Y are written; the 31 blanks span both fields and their
    // separators (2+14+2+13).
    if (p.Easting == kNoValue) {
      b.append(31, ' ');
    } else {
      b += "  ";
      fits &= appendNumber(b, p.Easting, 14, number);
      b += "  ";
      fits &= appendNumber(b, p.Northing, 13, number);
    }
    if (height == kNoValue) {
      // 15 blanks are the two-space separator plus the 13-column field.
      b.append(15, ' ');
    } else {
      b += "  ";
      fits &= appendNumber(b, height, 13, number);
    }
    if (p.FeatureCode.empty()) {
      // 16 blanks are the two-space separator plus the 14-column remarks field.
      b.append(16, ' ');
    } else {
      b += "  ";
      fits &= AppendLeft(b, p.FeatureCode, 14);
    }
    // AH is widened to its two columns so that AV stays in columns 79-80.
    b += "  ";
    fits &= AppendLeft(b, ah, 2);
    b += "  ";
    fits &= AppendLeft(b, av, 2);
    b += "\r\n";
    // One note per row, however many of its fields were cut.
    if (!fits) notes.add(kCutNote, p.PointName);
  }

  Ui& ui_;
  WorkArea& work_;
  const std::string& path_;
  TextFileWriter out_;
  size_t written_ = 0;  // rows written, for the progress
  bool ellipsoidHeights_ = false;
  OutputNotes notes_;
};

}  // namespace

// Scans CRLF-separated lines for ones that begin with tag. With several matches, the last one is
// returned, and with remove every match is taken out. wholeLine returns the line itself; otherwise
// what follows its first three characters is returned. E.g. "ID:A\r\nPR:x\r\nID:B" with "ID:",
// whole, remove gives "ID:B" and leaves "PR:x".
std::string TakeTaggedLine(std::string& text, std::string_view tag, bool wholeLine, bool remove) {
  // An empty tag would match every line, so it returns nothing instead.
  if (text.empty() || tag.empty()) return {};
  std::string result;
  bool found = false;
  std::string kept;
  size_t keptCount = 0;
  size_t pos = 0;
  for (;;) {
    size_t end = text.find("\r\n", pos);
    std::string_view line = std::string_view(text).substr(
        pos, end == std::string::npos ? std::string::npos : end - pos);
    if (line.substr(0, tag.size()) == tag) {
      found = true;
      if (wholeLine)
        result.assign(line);
      else
        result.assign(line.size() > 3 ? line.substr(3) : std::string_view());
    } else if (remove) {
      // Kept lines are rejoined with CRLF, empty ones included, so the text keeps its shape minus
      // the matches.
      if (keptCount++ > 0) kept += "\r\n";
      kept.append(line);
    }
    if (end == std::string::npos) break;
    pos = end + 2;
  }
  // The text is replaced only when something matched, so a miss never rewrites it.
  if (remove && found) text = std::move(kept);
  return result;
}

std::string TakeTaggedLine(CompactText& text, std::string_view tag, bool wholeLine, bool remove) {
  std::string all = text;
  std::string result = TakeTaggedLine(all, tag, wholeLine, remove);
  // A removal always shortens the text, since a matching line holds at least the non-empty tag, so
  // a size change is enough to tell whether to write back.
  if (all.size() != text.size()) text = all;
  return result;
}

// The path is not used here; reading needs only the stream.
bool ReadWsiFileStream(Ui& ui, WorkArea& work, std::istream& in, const std::string&) {
  WsiReader reader(ui, in);
  return reader.read(work);
}

bool ReadWsiFile(Ui& ui, WorkArea& work, const std::string& path) {
  std::unique_ptr<std::istream> in = OpenSurveyInput(ui, path);
  // A null stream means opening failed; the read is skipped and false returned.
  return in && ReadWsiFileStream(ui, work, *in, path);
}

bool WriteWsiFile(Ui& ui, WorkArea& work, const std::string& path) {
  WsiWriter writer(ui, work, path);
  return writer.write();
}

}  // namespace zv
