/*
 * Reads and writes CAiCE SRV survey text: blank-separated point lines of keywords, code letters,
 * integer attributes, coordinates, feature code, id and description, with chains between BEGIN and
 * END and header lines marked "#". SrvReader goes through the lines once. It holds one pending
 * point, which is stored when the next non-empty line starts or the input ends. SrvWriter checks
 * the points and writes the header, then the points outside chains through WritePointBlocks, then
 * one BEGIN…END block per open chain. NotYetWritten links these passes: prepareBlocks clears it
 * for chain points first, so each point's line is written only once.
 */
#include "survey/SrvFile.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <new>
#include <string_view>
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

// Marks a chain row whose point was already written by an earlier chain; writeBlock writes an
// empty line for it.
constexpr size_t kEmptyRow = std::numeric_limits<size_t>::max();

// Only the token is folded to upper case, so `upper` must already be upper case: "Begin" matches
// "BEGIN".
bool EqualsUpper(std::string_view token, std::string_view upper) {
  if (token.size() != upper.size()) return false;
  for (size_t i = 0; i < token.size(); ++i) {
    char c = token[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

bool IsCodeLetter(std::string_view token) {
  // Case-sensitive, unlike parse's checks, so in a BEGIN line a lowercase "f" is not a code letter
  // and becomes the feature code or a description word.
  return token == "F" || token == "G" || token == "X" || token == "U";
}

// A number whose text is the text of its whole-number value: "12", "-3",
// "0"; not "012", "-0", "+5" or "12.0".
bool IsIntegerText(std::string_view token) {
  // "-" leaves no digits and fails; "007" fails on the leading zero; "-0" passes the digit checks
  // but fails the last test.
  std::string_view digits = token;
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  if (digits.empty()) return false;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  if (digits.size() > 1 && digits.front() == '0') return false;
  return !(digits == "0" && token.size() > 1);
}

// Adds a word to a description kept as one tagged line.
void AddWords(CompactText& field, std::string_view tag, std::string_view words) {
  // The tag is written once at the front and later words are joined by one blank: adding "a" then
  // "b" under "PD:" gives "PD:a b".
  if (field.empty()) {
    field.append(tag);
  } else {
    field += ' ';
  }
  field.append(words);
}

const char* UnitName(std::string_view code) {
  if (code == "M") return kMeters;
  if (code == "F") return kUsSurveyFeet;
  if (code == "I") return kInternationalFeet;
  return nullptr;
}

std::string UnitCode(std::string_view name) {
  if (name == kMeters) return "M";
  if (name == kUsSurveyFeet) return "F";
  if (name == kInternationalFeet) return "I";
  return {};
}

// A point or output without a unit name is taken as it is, rather than
// losing its coordinates to an unknown-unit -99999.
double ConvertLength(double value, std::string_view from, std::string_view to) {
  // An empty unit name on either side skips Distances_Convert and returns the value unchanged.
  if (from.empty() || to.empty()) return value;
  return Distances_Convert(value, from, to);
}

class SrvReader {
 public:
  SrvReader(Ui& ui, std::istream& in, const std::string& path)
      : ui_(ui), in_(in), reader_(in, ui.progress()), path_(path) {}

  bool read(WorkArea& work) {
    // Reserves room for about one point per 32 bytes of remaining input.
    ReservePoints(points_, BytesLeft(in_) / 32);
    std::string_view line;
    while (reader_.next(line)) {
      ++lineNumber_;
      // Checked before the empty-line skip, so a line holding only NUL bytes still fails.
      if (reader_.lineHasNul()) return fail("Invalid Line", ".  The line holds binary data.");
      if (line.empty()) continue;
      // The previous point is stored before this line is parsed, so description words on a line
      // without coordinates go to the next point, not to the one before.
      if (pending_) storePending();
      split(line);
      if (!parse(line)) return false;
    }
    // bad() tells a read error apart from a plain end of file.
    if (in_.bad()) return fail("Invalid Line", ".  The file could not be read to its end.");
    if (pending_) storePending();
    if (inChain_) chains_.push_back(std::move(chain_));
    work.InputHeader = std::move(header_);
    work.InputPoints = std::move(points_);
    work.InputChains = std::move(chains_);
    return true;
  }

 private:
  bool fail(const char* title, const char* rule) {
    ui_.message("Invalid CAiCE SRV File '" + path_ + ".  An error occurred on line '" +
                    std::to_string(lineNumber_) + rule,
                Icon::Exclamation, Buttons::Ok, title);
    return false;
  }

  // Splits at single blanks, so "a  b" gives "a", "", "b"; parse and begin skip the empty tokens,
  // but pointFields reads tokens at fixed positions, where an empty one fails its check.
  void split(std::string_view line) {
    tokens_.clear();
    size_t start = 0;
    for (;;) {
      size_t blank = line.find(' ', start);
      if (blank == std::string_view::npos) {
        tokens_.push_back(line.substr(start));
        return;
      }
      tokens_.push_back(line.substr(start, blank - start));
      start = blank + 1;
    }
  }

  // Past the last token this gives an empty view, which the callers treat as a missing field.
  std::string_view token(size_t i) const {
    return i < tokens_.size() ? tokens_[i] : std::string_view();
  }

  void storePending() {
    // Points get unit names only once a "#UL:" line has been read; points before it keep empty
    // units, which ConvertLength passes through unchanged.
    if (!header_.HorizontalUnits.empty()) {
      // One copy of the unit name shared by the points.
      if (units_ != header_.HorizontalUnits) units_ = header_.HorizontalUnits;
      point_.HorizontalUnits = units_;
      point_.VerticalUnits = units_;
    }
    points_.push_back(std::move(point_));
    ResetPoint(point_);
    pending_ = false;
  }

  // Each token is tested in order: keyword, code letter, non-number, integer, other number. For "P
  // F 12 100.5 200.25 10.0 TREE 17 big oak": P is the geometry, F the code letter, 12 the integer
  // attribute, and 100.5 the easting; 200.25, 10.0, TREE and 17 are the northing, elevation,
  // feature and id, and "big oak" the description.
  bool parse(std::string_view line) {
    bool first = true;
    for (size_t i = 0; i < tokens_.size(); ++i) {
      std::string_view t = tokens_[i];
      if (t.empty()) continue;
      // BEGIN takes the rest of the line, so the tokens after it are not parsed as point fields.
      if (EqualsUpper(t, "BEGIN")) return begin(i);
      if (EqualsUpper(t, "END")) {
        // An END without an open chain would store the last chain again.
        if (inChain_) {
          chains_.push_back(std::move(chain_));
          inChain_ = false;
        }
      } else if (EqualsUpper(t, "P") || EqualsUpper(t, "C")) {
        point_.Geometry = t;
      } else if (EqualsUpper(t, "F") || EqualsUpper(t, "G") || EqualsUpper(t, "X") ||
                 EqualsUpper(t, "U")) {
        (inChain_ ? chain_.CodeLetter : point_.CodeLetter) = t;
      } else if (std::optional<double> value = ToNumber(t); !value) {
        // Only a line that starts with "#" is a header line, so a
        // description word such as "#5" stays a word.
        if (first && t.front() == '#') {
          headerLine(line);
          return true;
        }
        AddWords(point_.DescriptionLines, "PD:", t);
      } else if (IsIntegerText(t)) {
        (inChain_ ? chain_.IntegerAttribute : point_.IntegerAttribute) = t;
      } else {
        // The first non-integer number is the easting; pointFields reads the rest of the line, so
        // the loop ends here.
        return pointFields(line, i, *value);
      }
      first = false;
    }
    return true;
  }

  bool begin(size_t i) {
    // A chain left open by a missing END is kept, not overwritten.
    if (inChain_) chains_.push_back(std::move(chain_));
    chain_ = SurveyChain{};
    StartChain(chain_);
    std::string_view name = token(i + 1);
    if (name.empty()) return fail("Invalid Chain Name", ".  A chain must have a name.");
    chain_.ChainName = name;
    bool haveFeature = false;
    // After the name: a code letter, an integer (other numbers are dropped), a station marked by
    // '+' such as "10+50", then one feature code; every other word goes to the description under
    // "CD:".
    for (size_t j = i + 2; j < tokens_.size(); ++j) {
      std::string_view t = tokens_[j];
      if (t.empty()) continue;
      if (IsCodeLetter(t)) {
        chain_.CodeLetter = t;
      } else if (ToNumber(t)) {
        if (IsIntegerText(t)) chain_.IntegerAttribute = t;
      } else if (t.find('+') != std::string_view::npos) {
        chain_.Station = t;
      } else if (!haveFeature) {
        chain_.FeatureCode = t;
        haveFeature = true;
      } else {
        AddWords(chain_.Description, "CD:", t);
      }
    }
    inChain_ = true;
    return true;
  }

  bool pointFields(std::string_view line, size_t i, double easting) {
    std::optional<double> northing = ToNumber(token(i + 1));
    if (!northing) return fail("Invalid Northing", ".  The northing coordinate must be numeric.");
    std::optional<double> elevation = ToNumber(token(i + 2));
    if (!elevation) return fail("Invalid Elevation", ".  The elevation must be numeric.");
    std::string_view feature = token(i + 3);
    if (feature.empty()) return fail("Invalid Feature Code", ".  A feature code is required.");
    std::string_view name = token(i + 4);
    if (name.empty()) return fail("Invalid Point ID", ".  A point id is required.");
    point_.Easting = easting;
    point_.Northing = *northing;
    point_.Elevation = *elevation;
    point_.FeatureCode = feature;
    point_.PointName = name;
    if (inChain_) {
      // Ids are kept comma-joined after one "PL:": "PL:1,2,3".
      if (chain_.PointListLines.empty()) {
        chain_.PointListLines = "PL:";
      } else {
        chain_.PointListLines += ',';
      }
      chain_.PointListLines.append(name);
    }
    // Everything after the point id is its description, taken as text:
    // words such as "END", "P" or "12" in a description are not keywords.
    size_t restAt = static_cast<size_t>(name.data() - line.data()) + name.size();
    std::string_view rest = Trim(line.substr(restAt));
    if (!rest.empty()) AddWords(point_.DescriptionLines, "PD:", rest);
    pending_ = true;
    return true;
  }

  void headerLine(std::string_view line) {
    // The tag includes the '#' and the colon; a line shorter than four characters yields a shorter
    // tag that matches none and becomes an extra line.
    std::string_view tag = line.substr(0, 4);
    std::string_view value = line.substr(std::min<size_t>(4, line.size()));
    if (tag == "#CS:") {
      header_.CoordinateSystem = value;
    } else if (tag == "#HD:") {
      header_.HorizontalDatum = value;
    } else if (tag == "#ZN:") {
      header_.Zone = value;
    } else if (tag == "#VD:") {
      header_.VerticalDatum = value;
    } else if (tag == "#UL:" && UnitName(value)) {
      header_.HorizontalUnits = UnitName(value);
      header_.VerticalUnits = header_.HorizontalUnits;
    } else {
      // The '#' is dropped here, and writeHeader puts it back, so extra lines survive a read and a
      // write.
      AppendLine(header_.HeaderExtraLines, line.substr(1));
    }
  }

  Ui& ui_;
  std::istream& in_;
  LineReader reader_;
  // Held by reference: the caller's path string must outlive the reader.
  const std::string& path_;
  size_t lineNumber_ = 0;
  std::vector<std::string_view> tokens_;

  FileHeader header_;
  std::vector<SurveyPoint> points_;
  std::vector<SurveyChain> chains_;
  SurveyPoint point_;
  CompactText units_;
  SurveyChain chain_;
  bool pending_ = false;
  bool inChain_ = false;
};

void AppendField(std::string& out, const std::string& field) {
  // An empty field adds nothing, so no double blank; a non-empty one is followed by one blank.
  if (field.empty()) return;
  out += field;
  out += ' ';
}

// The description text: every "PD:" removed, line breaks become blanks.
void AppendDescription(std::string& out, std::string_view text) {
  // Every "PD:" is dropped wherever it stands: "PD:a\r\nPD:b" becomes "a b".
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 3, "PD:") == 0) {
      i += 3;
    } else if (text.compare(i, 2, "\r\n") == 0) {
      out += ' ';
      i += 2;
    } else {
      out += text[i++];
    }
  }
}

bool HasBreak(std::string_view text) {
  return text.find_first_of(" \r\n") != std::string_view::npos;
}

// Names and codes must stay one token of their line: blanks become "_".
void AppendOneToken(std::string& out, std::string_view text) {
  size_t from = out.size();
  out += text;
  for (size_t i = from; i < out.size(); ++i) {
    if (out[i] == ' ' || out[i] == '\r' || out[i] == '\n') out[i] = '_';
  }
}

std::string OneToken(std::string_view text) {
  std::string token;
  AppendOneToken(token, text);
  return token;
}

void AppendPointLine(std::string& out, SurveyPoint& p, const std::string& unit) {
  // The point's own coordinates are overwritten with the converted values before they are
  // formatted.
  p.Easting = ConvertLength(p.Easting, p.HorizontalUnits, unit);
  p.Northing = ConvertLength(p.Northing, p.HorizontalUnits, unit);
  p.Elevation = ConvertLength(p.Elevation, p.VerticalUnits, unit);
  AppendField(out, p.Geometry);
  AppendField(out, p.CodeLetter);
  AppendField(out, p.IntegerAttribute);
  AppendFixed(out, p.Easting, 4);
  out += ' ';
  AppendFixed(out, p.Northing, 4);
  out += ' ';
  AppendFixed(out, p.Elevation, 4);
  out += ' ';
  // An empty feature code is written as "-1", so the id stays in the fifth place after the
  // easting.
  AppendOneToken(out,
                 p.FeatureCode.empty() ? std::string_view("-1") : std::string_view(p.FeatureCode));
  out += ' ';
  AppendOneToken(out, p.PointName);
  out += ' ';
  AppendDescription(out, p.DescriptionLines);
}

class SrvWriter {
 public:
  SrvWriter(Ui& ui, WorkArea& work, const std::string& path)
      : ui_(ui), work_(work), path_(path), out_(path) {}

  bool write() {
    FileHeader& header = work_.OutputHeader;
    if (header.CoordinateSystem == kGeographicCoordinates) {
      ui_.message("A Caice SRV File must contain plane coordinates.", Icon::Exclamation,
                  Buttons::Ok, "Plane Coordiantes Required");
      return false;
    }
    if (!checkPoints()) return false;
    // Output unit: the horizontal unit, or the vertical one for an angle format.
    unit_ = header.HorizontalUnits;
    // Tests whether the unit name starts with "DDD".
    if (unit_.rfind("DDD", 0) == 0) unit_ = header.VerticalUnits;
    std::string code = UnitCode(unit_);
    // Replaces the output header's unit name with its code; a name without a code keeps the name,
    // and that name is written after "#UL:".
    if (!code.empty()) header.HorizontalUnits = code;

    if (!out_.open()) {
      ReportWriteFailure(ui_, path_, out_.error());
      return false;
    }
    writeHeader(header, code.empty() ? unit_ : code);
    // The flag is set on every point, and prepareBlocks then clears it for chain points; that
    // order keeps chain points out of the list of loose points.
    for (SurveyPoint& p : work_.OutputPoints) p.NotYetWritten = true;
    std::vector<Block> blocks = prepareBlocks();
    std::vector<SurveyPoint>& points = work_.OutputPoints;
    // Loose points come before the chains in the file. Each block converts and writes only the
    // points in its own range, so blocks do not depend on one another.
    WritePointBlocks(ui_, out_, notes_, points.size(),
                     [&](size_t begin, size_t end, std::string& text, Ui&, OutputNotes&) {
                       for (size_t i = begin; i < end; ++i) {
                         if (!points[i].NotYetWritten) continue;
                         AppendPointLine(text, points[i], unit_);
                         text += "\r\n";
                       }
                     });
    for (const Block& block : blocks) writeBlock(block);
    if (!out_.commit()) {
      ReportWriteFailure(ui_, path_, out_.error());
      return false;
    }
    // Notes are shown only after the file has been committed.
    notes_.show(ui_, path_);
    return true;
  }

 private:
  struct Block {
    size_t chain;
    std::string name;
    std::vector<size_t> rows;  // point indexes; kEmptyRow for a point already written
  };

  // A point id must not be empty; blanks in ids and feature codes are
  // written as "_" so that each stays one token.
  bool checkPoints() {
    const std::vector<SurveyPoint>& points = work_.OutputPoints;
    for (size_t i = 0; i < points.size(); ++i) {
      const SurveyPoint& p = points[i];
      if (p.PointName.empty()) {
        ui_.message("Point " + std::to_string(i + 1) +
                        " has no point id and can not be written to a CAiCE SRV File.",
                    Icon::Exclamation, Buttons::Ok, kAppTitle);
        return false;
      }
      // Carriage returns and line feeds count as breaks too, as AppendOneToken replaces them as
      // well.
      if (HasBreak(p.PointName) || HasBreak(p.FeatureCode)) {
        notes_.add("had blanks in their point id or feature code, written as \"_\"", p.PointName);
      }
    }
    return true;
  }

  void writeHeader(const FileHeader& header, const std::string& unitText) {
    if (!header.ProjectLine.empty()) commented("#", header.ProjectLine);
    commented("#", VersionLine());
    std::string_view extra = header.HeaderExtraLines;
    // Extra header lines are split at "\r\n"; each is written as its own "#" line.
    while (!extra.empty()) {
      size_t end = extra.find("\r\n");
      commented("#", extra.substr(0, end));
      if (end == std::string_view::npos) break;
      extra.remove_prefix(end + 2);
    }
    if (!header.CoordinateSystem.empty()) commented("#CS:", header.CoordinateSystem);
    if (!header.Zone.empty()) commented("#ZN:", header.Zone);
    if (!header.HorizontalDatum.empty()) commented("#HD:", header.HorizontalDatum);
    // A vertical datum of "None" is not written.
    if (!header.VerticalDatum.empty() && header.VerticalDatum != "None")
      commented("#VD:", header.VerticalDatum);
    if (!unitText.empty()) commented("#UL:", unitText);
  }

  // A header line: its mark, then the text.
  void commented(std::string_view mark, std::string_view text) {
    std::string& b = out_.buffer();
    b.append(mark);
    b.append(text);
    out_.lineDone();
  }

  // Falls back to other chain text, then to "CH1", "CH2" and so on, counted over the file.
  std::string chainName(const SurveyChain& chain) {
    if (!chain.ChainName.empty()) return OneToken(chain.ChainName);
    if (!chain.FGText.empty()) return OneToken(chain.FGText);
    if (!chain.ChainLines.empty()) return OneToken(chain.ChainLines);
    return "CH" + std::to_string(++unnamed_);
  }

  std::vector<Block> prepareBlocks() {
    std::vector<Block> blocks;
    std::vector<SurveyPoint>& points = work_.OutputPoints;
    // Keys view the PointName strings, which stay put because points is not resized while the map
    // lives; it is built only when a chain is written, and try_emplace keeps the first of
    // duplicate ids.
    std::unordered_map<std::string_view, size_t> byName;
    std::string ids;
    for (size_t c = 0; c < work_.OutputChains.size(); ++c) {
      SurveyChain& chain = work_.OutputChains[c];
      if (!chain.Open) continue;
      // The point list: "PL:" removed, lines joined with ",", split at ",".
      ids.clear();
      std::string_view text = chain.PointListLines;
      for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 3, "PL:") == 0) {
          i += 3;
        } else if (text.compare(i, 2, "\r\n") == 0) {
          ids += ',';
          i += 2;
        } else {
          ids += text[i++];
        }
      }
      // Without a comma there is one id or none, which is not a chain; the chain is marked closed
      // and gets no block.
      if (ids.find(',') == std::string::npos) {
        chain.Open = false;  // fewer than two points: not a chain to write
        continue;
      }
      if (byName.empty()) {
        byName.reserve(points.size());
        for (size_t i = 0; i < points.size(); ++i) byName.try_emplace(points[i].PointName, i);
      }
      Block block{c, chainName(chain), {}};
      std::string_view rest = ids;
      for (;;) {
        size_t comma = rest.find(',');
        // An id that matches no point is skipped without a note.
        auto found = byName.find(rest.substr(0, comma));
        if (found != byName.end()) {
          SurveyPoint& p = points[found->second];
          // A point already placed in an earlier chain gets kEmptyRow here.
          block.rows.push_back(p.NotYetWritten ? found->second : kEmptyRow);
          p.NotYetWritten = false;
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
      }
      blocks.push_back(std::move(block));
    }
    return blocks;
  }

  void writeBlock(const Block& block) {
    const SurveyChain& chain = work_.OutputChains[block.chain];
    std::string& b = out_.buffer();
    b += "BEGIN ";
    b += block.name;
    b += ' ';
    AppendField(b, chain.CodeLetter);
    AppendField(b, chain.IntegerAttribute);
    AppendField(b, chain.Station);
    AppendField(b, chain.FeatureCode);
    if (!chain.Description.empty()) {
      std::string_view text = chain.Description;
      for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 3, "CD:") == 0) {
          i += 3;
        } else if (text.compare(i, 2, "\r\n") == 0) {
          b += ' ';
          i += 2;
        } else {
          b += text[i++];
        }
      }
      b += ' ';
    }
    out_.lineDone();
    for (size_t row : block.rows) {
      // lineDone runs for kEmptyRow too, so that row is an empty line.
      if (row != kEmptyRow) AppendPointLine(out_.buffer(), work_.OutputPoints[row], unit_);
      out_.lineDone();
    }
    out_.line("END");
  }

  Ui& ui_;
  WorkArea& work_;
  const std::string& path_;
  TextFileWriter out_;
  std::string unit_;
  int unnamed_ = 0;
  OutputNotes notes_;
};

}  // namespace

std::string SrvPointLine(SurveyPoint& point, const std::string& outputUnit) {
  std::string line;
  // Returns an empty string for a point already written; otherwise it converts the point's
  // coordinates in place.
  if (point.NotYetWritten) AppendPointLine(line, point, outputUnit);
  return line;
}

bool ReadSrvFileStream(Ui& ui, WorkArea& work, std::istream& in, const std::string& path) {
  SrvReader reader(ui, in, path);
  return reader.read(work);
}

bool ReadSrvFile(Ui& ui, WorkArea& work, const std::string& path) {
  std::unique_ptr<std::istream> in = OpenSurveyInput(ui, path);
  // Reading is skipped when the input could not be opened, as its message has already been shown.
  return in && ReadSrvFileStream(ui, work, *in, path);
}

bool WriteSrvFile(Ui& ui, WorkArea& work, const std::string& path) {
  SrvWriter writer(ui, work, path);
  return writer.write();
}

}  // namespace zv
