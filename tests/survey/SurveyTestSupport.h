/*
 * Shared helpers for the survey format tests. They locate fixtures, split CR LF text into lines
 * and build the expected version line. They also hold one table entry per format, pairing its
 * fixture folder with its reader and writer. Point builds a point from coordinates. Describe turns
 * a work area's input side into a compact text, so two reads of the same data can be compared as
 * plain strings.
 */
#pragma once
// Helpers shared by the survey format tests.

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "geodesy/Angles.h"
#include "support/Geodesy.h"
#include "survey/NgsDataSheet.h"
#include "survey/SrvFile.h"
#include "survey/SurveyFiles.h"
#include "survey/SurveyModel.h"
#include "survey/WsiFile.h"

namespace zv::test {

// Joins the fixture root given by the ZV_FIXTURES macro with a relative name, so "pac/chains.PAC"
// becomes "<root>/pac/chains.PAC".
inline std::string Fixture(const std::string& name) {
  return std::string(ZV_FIXTURES) + "/" + name;
}

// The lines of a text written with CR LF line ends (none may be empty).
inline std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  // Each pass steps start past the two-character separator. A text that ends in CR LF stops with
  // start equal to its size, so it yields no trailing empty line. An empty text yields no lines at
  // all. For "a\r\nb" the passes give "a" (end 1, next start 3) and then "b".
  for (size_t start = 0, end = 0; start < text.size(); start = end + 2) {
    // find returns npos for the last unterminated line, and min clamps it to the text's end so
    // that line is still taken whole.
    end = std::min(text.find("\r\n", start), text.size());
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// The version line of the tagged formats, without its tag.
inline std::string Version() {
  // The three version constants are joined with dots, so 1, 2 and 3 give "... 1.2.3"; callers add
  // their own "VR:" tag.
  return "VORN Zurevazidu " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) +
         "." + std::to_string(kVersionRevision);
}

using FileFn = bool (*)(Ui&, WorkArea&, const std::string&);
// The name doubles as the file extension the tests write, and folder is the prefix that maps a
// fixture path back to its format. write is null for a read-only format.
struct Format {
  const char* name;
  const char* folder;  // of its fixtures
  FileFn read;
  FileFn write;
};
inline const Format kCtl{"CTL", "control/", ReadControlFile, WriteControlFile};
inline const Format kPac{"PAC", "pac/", ReadPointsChainsFile, WritePointsChainsFile};
inline const Format kPrj{"PRJ", "project/", ReadProjectFile, WriteProjectFile};
inline const Format kWsi{"WSI", "wsi/", ReadWsiFile, WriteWsiFile};
inline const Format kSrv{"SRV", "srv/", ReadSrvFile, WriteSrvFile};
inline const Format kNgs{"DS", "ngs/", ReadNgsDataSheet, nullptr};
// Only the formats whose write is set are listed, so loops over this table may call write without
// a null check.
inline const Format* const kWriters[] = {&kCtl, &kPac, &kPrj, &kWsi, &kSrv};

// Both unit fields get the same unit, metres unless given; every other field keeps SurveyPoint's
// defaults.
inline SurveyPoint Point(const std::string& name, double n, double e, double z,
                         const std::string& unit = kMeters) {
  SurveyPoint p;
  p.PointName = name;
  p.Northing = n;
  p.Easting = e;
  p.Elevation = z;
  p.HorizontalUnits = p.VerticalUnits = unit;
  return p;
}

// The input side in short, a line per record: the fields that are set, CR LF
// shown as '|'. The header comes first when `header` is set.
inline std::string Describe(const WorkArea& work, bool header = true) {
  std::ostringstream s;
  // Ten significant digits, so values that differ only beyond the default six still show as
  // different.
  s.precision(10);
  // The pairs come by value, so replacing CR LF edits a copy, never the work area. Empty values
  // print nothing, which keeps unset fields out of the text. For example "pd" with "PD:A\r\nPD:B"
  // prints " pd=PD:A|PD:B".
  auto text = [&](std::vector<std::string> keysAndValues) {
    for (size_t i = 0; i < keysAndValues.size(); i += 2) {
      std::string& v = keysAndValues[i + 1];
      for (size_t at; (at = v.find("\r\n")) != std::string::npos;) v.replace(at, 2, 1, '|');
      if (!v.empty()) s << " " << keysAndValues[i] << "=" << v;
    }
  };
  // The no-value sentinel prints as "-" instead of a number. The scale divides the value, which
  // turns radians into degrees when kDegreesToRadians is passed.
  auto num = [&](double v, double scale = 1) -> std::ostream& {
    return v == kNoValue ? (s << "-") : (s << v / scale);
  };
  auto units = [&](const std::string& h, const std::string& v) {
    // Prints only when either side is set, as " u=horizontal/vertical".
    if (!h.empty() || !v.empty()) s << " u=" << h << "/" << v;
  };
  if (header) {
    const FileHeader& h = work.InputHeader;
    s << "H";
    text({"pr", h.ProjectLine, "hx", h.HeaderExtraLines, "cs", h.CoordinateSystem, "zn", h.Zone,
          "hd", h.HorizontalDatum, "vd", h.VerticalDatum});
    units(h.HorizontalUnits, h.VerticalUnits);
    s << "\n";
  }
  for (const SurveyPoint& p : work.InputPoints) {
    s << p.PointName << " ";
    num(p.Northing) << ",";
    num(p.Easting) << ",";
    num(p.Elevation);
    if (p.HorizontalIsControl) s << " hc";
    if (p.ElevationIsControl) s << " ec";
    // Latitude and longitude are printed in degrees when either is set; the unset one shows as
    // "-".
    if (p.Latitude != kNoValue || p.Longitude != kNoValue) {
      s << " ll=";
      num(p.Latitude, kDegreesToRadians) << "/";
      num(p.Longitude, kDegreesToRadians);
    }
    // The pair "N" and "W" counts as the usual case and is left out. "S" and "E" print " hem=SE",
    // and two empty hemispheres print a bare " hem=".
    if (p.LatitudeHemisphere + p.LongitudeHemisphere != "NW")
      s << " hem=" << p.LatitudeHemisphere << p.LongitudeHemisphere;
    if (p.EllipsoidHeight != kNoValue) s << " eh=" << p.EllipsoidHeight;
    // The errors use the float sentinel kNoValueF. They print with six digits, and the precision
    // goes back to ten for the fields after them.
    if (p.NorthingError != kNoValueF || p.EastingError != kNoValueF ||
        p.ElevationError != kNoValueF)
      s << std::setprecision(6) << " s=" << p.NorthingError << "/" << p.EastingError << "/"
        << p.ElevationError << std::setprecision(10);
    if (p.GridMissing) s << " grid-missing";
    if (p.ScaleFactor != kNoValue) s << " sf=" << p.ScaleFactor;
    if (p.Convergence != kNoValue) s << " ca=" << p.Convergence / kDegreesToRadians;
    // A geometry of "P" is treated as unset, so only other geometries appear.
    text({"rc", p.RecordCode, "gm", p.Geometry == "P" ? "" : p.Geometry, "cl", p.CodeLetter, "ia",
          p.IntegerAttribute, "fe", p.FeatureCode, "gr", p.GRText});
    units(p.HorizontalUnits, p.VerticalUnits);
    text({"pd", p.DescriptionLines, "x", p.ExtraLines});
    s << "\n";
  }
  for (const SurveyChain& c : work.InputChains) {
    s << "chain";
    text({"n",  c.ChainName, "cl", c.CodeLetter,     "ia", c.IntegerAttribute,
          "st", c.Station,   "fe", c.FeatureCode,    "cd", c.Description,
          "fg", c.FGText,    "pl", c.PointListLines, "ch", c.ChainLines,
          "x",  c.ExtraLines});
    // Only closed chains are marked; open ones just end the line.
    s << (c.Open ? "\n" : " closed\n");
  }
  return s.str();
}

}  // namespace zv::test
