/*
 * Reads a user-defined text file into survey points. ReadFlexInStream checks the format and
 * resolves its columns with PrepareColumns, then reads line by line, cutting each data line either
 * at the delimiter or at fixed start positions, and hands each field to a FlexReader, which
 * converts it into the one point being built and reused. FlexIn takes the format from the choices
 * or from the store, opens the file, runs the stream reader, and then sets the chosen reference,
 * units and hemispheres on the header and points. Every failure shows one message and returns
 * false before any output is assigned.
 */
#include "userformats/FlexIn.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <fstream>

#include "geodesy/Angles.h"
#include "platform/Error.h"
#include "platform/ForwardingUi.h"
#include "platform/Strings.h"
#include "platform/TextIo.h"

namespace zv {

namespace {

constexpr const char* kFileKind = "User-Defined ASCII File";
// Upper bound for a 1-based start position; PrepareColumns refuses any position outside 1 to this
// value.
constexpr int kMaxPosition = 32767;

bool IsBlankText(std::string_view s) {
  // Empty text is blank too, since find_first_not_of then returns npos.
  return s.find_first_not_of(" \t") == std::string_view::npos;
}

bool IsAngleFormat(const std::string& name) {
  // Only these four names make angle columns readable; with a linear unit, FlexReader::angle skips
  // every angle field.
  return name == kFormatDMS || name == kFormatPacked || name == kFormatDecimal || name == kFormatDM;
}

// A format column resolved for reading.
struct ReadColumn {
  std::string name;
  std::optional<FlexColumn> column;  // empty: not in the vocabulary, ignored
  size_t start = 0;                  // 0-based start for fixed positions
};

// Checks the format and resolves its columns; shows the message and returns
// false when the format cannot be read with.
bool PrepareColumns(Ui& ui, const FlexInFormat& format, bool fixed,
                    std::vector<ReadColumn>& columns) {
  // The delimiter is checked for fixed formats as well; kColumnSpecific is itself a non-empty
  // name, so such formats pass.
  if (format.delimiter.empty()) {
    ui.exclaim("A Delimiter is required.", "Delimiter Required");
    return false;
  }
  if (format.columns.empty()) {
    ui.exclaim("You must specify at least one column to import.", "Specify Columns");
    return false;
  }
  columns.clear();
  for (size_t r = 0; r < format.columns.size(); ++r) {
    ReadColumn c;
    c.name = format.columns[r];
    c.column = FlexColumnFromName(c.name);
    if (fixed) {
      // `order` may be shorter than `columns`, and a missing cell counts as empty and is refused.
      std::string_view cell = r < format.order.size() ? Trim(format.order[r]) : "";
      if (cell.empty()) {
        ui.exclaim("You must specify the column for '" + c.name + "'.", "Specify Column");
        return false;
      }
      int pos = 0;
      // The whole trimmed cell must be digits: "12a" stops early and fails the ptr test, and "0"
      // or "40000" fail the range test.
      auto [ptr, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), pos);
      if (ec != std::errc() || ptr != cell.data() + cell.size() || pos < 1 || pos > kMaxPosition) {
        ui.exclaim("The position '" + std::string(cell) + "' of the column '" + c.name +
                       "' is not a whole number from 1 to " + std::to_string(kMaxPosition) + ".",
                   "Invalid Column Position");
        return false;
      }
      // Stored 0-based: position 1 becomes start 0.
      c.start = static_cast<size_t>(pos - 1);
      // Starts must strictly ascend, because each fixed field ends where the next column starts;
      // "5" followed by "5" is refused.
      if (!columns.empty() && c.start <= columns.back().start) {
        ui.exclaim("The column positions must be ascending: '" + c.name + "' at position " +
                       std::to_string(pos) + " does not start after '" + columns.back().name +
                       "' at position " + std::to_string(columns.back().start + 1) + ".",
                   "Invalid Column Position");
        return false;
      }
    }
    columns.push_back(std::move(c));
  }
  return true;
}

// Reads the lines of one file; keeps the state of the record being built.
class FlexReader {
 public:
  // path_ and angleFormat_ are references, so the reader must not outlive the caller's strings. In
  // ReadFlexInStream they are parameters that outlast the reader.
  FlexReader(Ui& ui, const std::string& path, const std::string& angleFormat)
      : ui_(ui), path_(path), angleFormat_(angleFormat), angles_(IsAngleFormat(angleFormat)) {}

  // Stores one field; false (after the message) when it cannot be converted.
  bool store(SurveyPoint& p, const ReadColumn& c, std::string_view field, size_t lineNo);
  void lineError(size_t lineNo, const std::string& message) {
    ui_.exclaim("Invalid " + std::string(kFileKind) + " '" + path_ + "'.\r\nError on line " +
                    std::to_string(lineNo) + ".\r\n" + message,
                "Invalid " + std::string(kFileKind));
  }

 private:
  bool number(double& target, const ReadColumn& c, std::string_view field, size_t lineNo);
  bool single(float& target, const ReadColumn& c, std::string_view field, size_t lineNo);
  bool angle(double& target, const ReadColumn& c, std::string_view field, size_t lineNo);

  Ui& ui_;
  const std::string& path_;
  const std::string& angleFormat_;
  // Computed once per file, so the format test is not repeated for each field.
  bool angles_;
};

bool FlexReader::number(double& target, const ReadColumn& c, std::string_view field,
                        size_t lineNo) {
  // A blank field leaves target unchanged, so it keeps the value ResetPoint gave it.
  if (IsBlankText(field)) return true;  // no value
  std::optional<double> v = ToNumber(field);
  if (!v) {
    lineError(lineNo, "The " + c.name + " '" + std::string(field) + "' is not a number.");
    return false;
  }
  target = *v;
  return true;
}

bool FlexReader::single(float& target, const ReadColumn& c, std::string_view field, size_t lineNo) {
  // A blank field leaves v at kNoValue, which then goes through the same range check and cast into
  // target.
  double v = kNoValue;
  if (!number(v, c, field, lineNo)) return false;
  // Values beyond float range are refused rather than cast to infinity: 1e39 fails here, and 1e38
  // passes.
  if (std::fabs(v) > FLT_MAX) {
    lineError(lineNo, "The " + c.name + " '" + std::string(field) + "' is out of range.");
    return false;
  }
  target = static_cast<float>(v);
  return true;
}

bool FlexReader::angle(double& target, const ReadColumn& c, std::string_view field, size_t lineNo) {
  // Blanks are trimmed first, so a field of spaces keeps the point's current value.
  if (!angles_) return true;  // plane coordinates: angle columns keep no value
  std::string_view text = Trim(field);
  if (text.empty()) return true;
  try {
    // Out-of-range minutes or seconds: the parser reports and gives -99999.
    LineNoteUi noted(ui_, lineNo);
    target = Angles_TextToRadians(noted, text, angleFormat_);
  } catch (const std::exception&) {
    lineError(lineNo, "The " + c.name + " '" + std::string(field) + "' is not an angle in the " +
                          angleFormat_ + " format.");
    return false;
  }
  return true;
}

bool FlexReader::store(SurveyPoint& p, const ReadColumn& c, std::string_view field, size_t lineNo) {
  // A name outside the vocabulary still takes up its position or order slot, but its field is
  // dropped.
  if (!c.column) return true;
  switch (*c.column) {
    case FlexColumn::PointId:
      p.PointName.assign(field);
      return true;
    case FlexColumn::FeatureCode:
      p.FeatureCode.assign(field);
      return true;
    case FlexColumn::Geometry:
      p.Geometry.assign(field);
      return true;
    case FlexColumn::PointDescription:
      // Each description column replaces the previous text, so only the last one stays, as one
      // "PD:" line.
      p.DescriptionLines = "PD:";
      p.DescriptionLines.append(field);
      return true;
    case FlexColumn::Attribute:
      // Attribute columns accumulate: fields "a" and "b" give "CM:a\r\nCM:b".
      if (!p.ExtraLines.empty()) p.ExtraLines += "\r\n";
      p.ExtraLines += "CM:";
      p.ExtraLines.append(field);
      return true;
    case FlexColumn::Northing:
      return number(p.Northing, c, field, lineNo);
    case FlexColumn::Easting:
      return number(p.Easting, c, field, lineNo);
    case FlexColumn::OrthometricHeight:
      return number(p.Elevation, c, field, lineNo);
    case FlexColumn::EllipsoidHeight:
      return number(p.EllipsoidHeight, c, field, lineNo);
    case FlexColumn::GeoidHeight:
      return number(p.GeoidHeight, c, field, lineNo);
    case FlexColumn::ScaleFactor:
      return number(p.ScaleFactor, c, field, lineNo);
    case FlexColumn::NorthingError:
      return single(p.NorthingError, c, field, lineNo);
    case FlexColumn::EastingError:
      return single(p.EastingError, c, field, lineNo);
    case FlexColumn::HeightError:
      return single(p.ElevationError, c, field, lineNo);
    case FlexColumn::Latitude:
      return angle(p.Latitude, c, field, lineNo);
    case FlexColumn::Longitude:
      return angle(p.Longitude, c, field, lineNo);
    case FlexColumn::ConvergenceAngle:
      return angle(p.Convergence, c, field, lineNo);
  }
  // Every enumerator has a case above, so this is reached only for a value outside the
  // enumeration.
  return true;
}

}  // namespace

bool ReadFlexInStream(Ui& ui, std::istream& in, const std::string& path, const FlexInFormat& format,
                      const std::string& angleFormat, FileHeader& header,
                      std::vector<SurveyPoint>& points) {
  // Fixed positions are chosen by the delimiter name; the resolved delimiter is not used on that
  // path.
  const bool fixed = format.delimiter == kColumnSpecific;
  std::vector<ReadColumn> columns;
  if (!PrepareColumns(ui, format, fixed, columns)) return false;
  const std::string delimiter = ResolveDelimiter(format.delimiter);

  FlexReader reader(ui, path, angleFormat);
  std::vector<SurveyPoint> list;
  std::string projectHeader;
  SurveyPoint point;
  // One point is filled per data line, then moved into the list and reset for the next line.
  ResetPoint(point);

  // The size of the input: once the first lines show how long a line is,
  // the list makes room for all points at once (growing a list of a million
  // points step by step copies it and touches twice the memory).
  std::streamoff remaining = -1;
  // On a stream that cannot report its position, remaining stays -1 and nothing is reserved.
  // clear() undoes a failed seek to the end before returning to the start position.
  if (const std::streampos here = in.tellg(); here != std::streampos(-1)) {
    if (in.seekg(0, std::ios::end)) remaining = in.tellg() - here;
    in.clear();
    in.seekg(here);
  }
  constexpr size_t kSampleLines = 1000;
  size_t sampleBytes = 0;

  LineReader lines(in, ui.progress());
  // UTF-16 input is refused before any line is read.
  if (lines.isUtf16()) {
    ui.exclaim(Utf16Refusal(path), kUtf16Title);
    return false;
  }
  std::string_view line;
  size_t lineNo = 0;
  while (lines.next(line)) {
    ++lineNo;
    if (lineNo <= kSampleLines) {
      // The +1 stands for one end-of-line byte per line.
      sampleBytes += line.size() + 1;
      if (lineNo == kSampleLines && remaining > 0) {
        const double perLine = static_cast<double>(sampleBytes) / kSampleLines;
        list.reserve(static_cast<size_t>(static_cast<double>(remaining) / perLine * 1.02) + 16);
      }
    }
    // Lines of blanks only hold no data; they are skipped like empty lines.
    if (IsBlankText(line)) continue;
    // The header prefix is tested before the ignore prefix, so a line matching both becomes a
    // header line.
    if (!format.headerPrefix.empty() && line.starts_with(format.headerPrefix)) {
      AppendLine(projectHeader, line);
      continue;
    }
    if (!format.ignorePrefix.empty() && line.starts_with(format.ignorePrefix)) continue;

    if (fixed) {
      for (size_t r = 0; r < columns.size(); ++r) {
        size_t start = columns[r].start;
        // Each field runs up to the next column's start, and the last runs to the line end. With
        // starts 0, 10 and 20 on a 25-character line the fields are [0,10), [10,20) and [20,25). A
        // start past the end gives an empty field.
        size_t end = r + 1 < columns.size() ? columns[r + 1].start : line.size();
        std::string_view field;
        if (start < line.size()) field = line.substr(start, std::min(end, line.size()) - start);
        // A text field is padded to its width: the blanks are not part of it.
        if (columns[r].column && IsFlexTextColumn(*columns[r].column)) field = Trim(field);
        if (!reader.store(point, columns[r], field, lineNo)) return false;
      }
    } else {
      size_t start = 0;
      size_t index = 0;
      for (;;) {
        size_t hit = line.find(delimiter, start);
        std::string_view field = line.substr(
            start, hit == std::string_view::npos ? std::string_view::npos : hit - start);
        // Fields beyond the columns are accepted only when blank, so a trailing delimiter in
        // "1,2,3," with three columns passes. A line with fewer fields leaves the unlisted columns
        // at their reset values.
        if (index < columns.size()) {
          if (!reader.store(point, columns[index], field, lineNo)) return false;
        } else if (!IsBlankText(field)) {
          // A field without a column would be lost: refuse the file.
          size_t fieldCount = index + 1;
          // Counts the delimiters after this one to report the line's total. For "a,b,c,d" with
          // two columns, the loop starts at 3 ("c") and ends at 4.
          for (size_t at = hit; at != std::string_view::npos;
               at = line.find(delimiter, at + delimiter.size())) {
            ++fieldCount;
          }
          reader.lineError(lineNo, "The line has " + std::to_string(fieldCount) +
                                       " fields but the format has " +
                                       std::to_string(columns.size()) + " columns.");
          return false;
        }
        if (hit == std::string_view::npos) break;
        start = hit + delimiter.size();
        ++index;
      }
    }
    // Moving leaves `point` in an unspecified state; ResetPoint restores it before the next line.
    list.push_back(std::move(point));
    ResetPoint(point);
  }
  // A stop before the end of input discards the points read so far.
  if (!lines.atEnd()) {
    ui.exclaim("The file '" + path + "' could not be read to its end.", "Read Error");
    return false;
  }
  if (list.empty()) {
    ui.exclaim("No points were found in '" + path +
                   "'.\r\nEvery line is empty, a project-header line or an ignored line.",
               "No Points Found");
    return false;
  }
  // The header is rebuilt so that only HeaderExtraLines carries anything from the file.
  header = FileHeader{};
  header.HeaderExtraLines = std::move(projectHeader);
  points = std::move(list);
  return true;
}

bool FlexIn(Ui& ui, WorkArea& work, const std::string& appFolder, const std::string& path,
            const FlexInChoices& choices) {
  FlexInFormat format;
  // An edited format from the dialog takes precedence over the stored one, which is loaded only
  // after checkFormat confirms the name.
  if (choices.format) {
    format = *choices.format;
  } else {
    FlexStore store = FlexStore::Input(appFolder);
    if (!store.checkFormat(ui, choices.formatName)) return false;
    format = store.loadInput(choices.formatName);
  }
  if (!FileExists(path)) {
    ui.exclaim("The file '" + path + "' can not be found.", "File Not Found");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ui.exclaim("The file '" + path + "' can not be opened.", "File Not Found");
    return false;
  }
  FileHeader header;
  std::vector<SurveyPoint> points;
  // The horizontal-units text doubles as the angle format for the Latitude, Longitude and
  // convergence columns.
  if (!ReadFlexInStream(ui, in, path, format, choices.horizontalUnits, header, points)) {
    return false;
  }

  header.CoordinateSystem = choices.coordinateSystem;
  header.Zone = choices.zone;
  header.HorizontalDatum = choices.horizontalDatum;
  header.HorizontalUnits = choices.horizontalUnits;
  header.VerticalDatum = choices.verticalDatum;
  header.VerticalUnits = choices.verticalUnits;

  // The values stand in the chosen units and hemisphere conventions; the
  // writers convert from what each point carries.
  const bool geographic = format.coordinateType == kGeographic;
  // Any other letters leave each point's hemisphere as ResetPoint set it.
  const bool latitudeOk = choices.latitudeDirection == "N" || choices.latitudeDirection == "S";
  const bool longitudeOk = choices.longitudeDirection == "W" || choices.longitudeDirection == "E";
  const CompactText horizontal(choices.horizontalUnits), vertical(choices.verticalUnits);
  for (auto& p : points) {
    p.HorizontalUnits = horizontal;  // one copy shared by the points
    p.VerticalUnits = vertical;
    if (geographic && latitudeOk) p.LatitudeHemisphere = choices.latitudeDirection;
    if (geographic && longitudeOk) p.LongitudeHemisphere = choices.longitudeDirection;
  }
  work.InputHeader = std::move(header);
  work.InputPoints = std::move(points);
  return true;
}

}  // namespace zv
