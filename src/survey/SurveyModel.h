#pragma once
// The survey model: point, chain and header records and the work area that
// readers fill and writers consume. Point and chain texts are CompactText
// fields (eight bytes each), so that a million points stay near 250 MB.

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "platform/CompactText.h"
#include "platform/Numbers.h"

namespace zv {

// The coordinate system of latitudes and longitudes, beside the grid systems
// of the zone catalog.
inline constexpr const char* kGeographicCoordinates = "Geographic Coordinates";

// One point. The text fields that no format reads or writes are not stored:
// a million points are read into memory at once.
struct SurveyPoint {
  CompactText PointName;
  CompactText Geometry = "P";
  CompactText CodeLetter;
  CompactText FeatureCode;
  CompactText IntegerAttribute;
  CompactText DescriptionLines;  // whole "PD:" lines joined by CR LF
  double Northing = kNoValue;
  double Easting = kNoValue;
  double Elevation = kNoValue;
  float NorthingError = kNoValueF;
  float EastingError = kNoValueF;
  float ElevationError = kNoValueF;
  // The flags fill the gap after the three floats.
  bool GridMissing = false;
  bool NotYetWritten = true;
  bool HorizontalIsControl = false;
  bool ElevationIsControl = false;
  double Latitude = kNoValue;
  double Longitude = kNoValue;
  double EllipsoidHeight = kNoValue;
  double GeoidHeight = kNoValue;
  CompactText Text19;  // the geoid model of the heights
  double Convergence = kNoValue;
  double ScaleFactor = kNoValue;
  CompactText ExtraLines;  // whole lines with unknown tags, joined by CR LF
  CompactText HorizontalUnits;
  CompactText VerticalUnits;
  CompactText LatitudeHemisphere = "N";
  CompactText LongitudeHemisphere = "W";
  CompactText RecordCode;  // kept by ResetPoint
  CompactText GRText;
};

// Sets every field to its initial value except RecordCode.
void ResetPoint(SurveyPoint& point);

struct SurveyChain {
  CompactText ChainName;
  CompactText CodeLetter;
  CompactText IntegerAttribute;
  CompactText FeatureCode;
  CompactText Description;  // whole "CD:" lines joined by CR LF
  CompactText FGText;
  CompactText PointListLines;  // whole "PL:" lines joined by CR LF
  CompactText ChainLines;      // whole "CH:" lines joined by CR LF
  CompactText ExtraLines;
  bool Open = false;
  CompactText Station;
};

// Clears the text fields of a chain and sets Open.
void StartChain(SurveyChain& chain);

struct FileHeader {
  std::string ProjectLine;
  std::string HeaderExtraLines;
  std::string CoordinateSystem;
  std::string Zone;
  std::string HorizontalDatum;
  std::string HorizontalUnits;
  std::string VerticalDatum;
  std::string VerticalUnits;
};

struct WorkArea {
  FileHeader InputHeader;
  std::vector<SurveyPoint> InputPoints;
  std::vector<SurveyChain> InputChains;
  FileHeader OutputHeader;
  std::vector<SurveyPoint> OutputPoints;
  std::vector<SurveyChain> OutputChains;
  bool OutputScaleFactor = false;
  bool OutputConvergence = false;
  bool OutputLatLong = false;
  bool OutputGeoid = false;
  bool ConversionOptionsActive = false;

  // Clears the input side (header strings, points, chains).
  void clearInput();
  // Output side := input side. With `moveInput` the points and chains are
  // moved rather than copied (for runs that never look at the input again).
  void copyInputToOutput(bool moveInput = false);
};

// Makes room for `count` points at once (a large list is then faulted in by
// huge pages where the system offers them); a reservation that cannot be had
// is skipped. The memory of the first `expected` points (a close estimate,
// not an upper bound) is made ready ahead of the reader; memory beyond it and
// the points stored is never touched.
void ReservePoints(std::vector<SurveyPoint>& points, std::uintmax_t count,
                   std::uintmax_t expected = 0);
// Memory taken from the system and given back to it when freed (a freed
// block of the heap may stay with the process); bad_alloc when none is had.
void* TakeSystemMemory(size_t bytes);
void GiveBackSystemMemory(void* memory, size_t bytes);

template <class T>
struct SystemAllocator {
  using value_type = T;
  SystemAllocator() = default;
  template <class U>
  SystemAllocator(const SystemAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(TakeSystemMemory(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { GiveBackSystemMemory(p, n * sizeof(T)); }
  friend bool operator==(const SystemAllocator&, const SystemAllocator&) { return true; }
};

// A run of points whose memory goes back to the system when it is freed.
using PointRun = std::vector<SurveyPoint, SystemAllocator<SurveyPoint>>;

// The bytes between the read position of a stream and its end (0 when the
// stream cannot tell).
std::uintmax_t BytesLeft(std::istream& in);

// Appends a line to a CR LF-joined text field.
void AppendLine(std::string& field, std::string_view line);

// Category of a two-letter record code: "Bearing", "PointID", "Angle",
// "Seconds", "Math" or "".
std::string RecordCodeCategory(std::string_view code);

}  // namespace zv
