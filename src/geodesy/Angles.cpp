/*
 * Converts angles between radians and four text layouts (degrees-minutes-seconds, packed DDD.MMSS,
 * decimal degrees, degrees with decimal minutes), changes hemisphere conventions and converts
 * lengths between meters and two kinds of feet. Parsers split the text into fields and read them
 * with ParseWhole and ParseDecimal, which throw ZvError on text that is not a number. CheckLimits
 * then checks the minutes and seconds; on failure it shows a message and the caller returns
 * kNoValue, otherwise ToRadians combines the parts. Formatters round in degrees first, split the
 * value in SplitDms or inline, write seconds or minutes into a stack buffer the caller provides,
 * and carry a field that rounds to 60.
 */
#include "geodesy/Angles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "platform/Strings.h"

namespace zv {

namespace {

constexpr const char* kInvalidAngleTitle = "Invalid Angle";
constexpr double kMaxSeconds = 59.9999999999999;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

[[noreturn]] void TypeMismatch(const char* routine) {
  throw ZvError(13, "Type mismatch", std::string("modAngles.") + routine);
}

// A whole-number field ([+-]digits) that must fit in 16 bits.
int ParseWhole(std::string_view s, const char* routine) {
  size_t i = 0;
  bool negative = false;
  // An empty field or a sign on its own is a type mismatch.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) TypeMismatch(routine);
  long value = 0;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i])) TypeMismatch(routine);
    value = value * 10 + (s[i] - '0');
    // The value is checked at every digit, so a long run of digits cannot overflow long. 32768
    // passes here because -32768 is in range; the final check rejects "32768" but keeps "-32768".
    if (value > 32768) throw ZvError(6, "Overflow", std::string("modAngles.") + routine);
  }
  if (negative) value = -value;
  if (value > 32767) throw ZvError(6, "Overflow", std::string("modAngles.") + routine);
  return static_cast<int>(value);
}

// A decimal-number field ([+-]digits[.digits][e[+-]digits]).
double ParseDecimal(std::string_view s, const char* routine) {
  std::optional<double> v = ToNumber(s);
  if (!v) TypeMismatch(routine);
  return *v;
}

// Rounds to 15 significant digits (the precision the angle arithmetic keeps).
double Round15(double v) {
  // Zero, infinities and NaN come back unchanged.
  if (v == 0 || !std::isfinite(v)) return v;
  // 15 significant digits are 14 - (decimal exponent) decimals.
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  double magnitude = std::abs(v);
  int exponent = 0;
  // Within 1 to 1e8 the decimal exponent is found by comparing against the table, with no log10;
  // for 123.4 the loop stops at exponent 2, which gives 12 decimals.
  if (magnitude >= 1 && magnitude < 1e8) {
    while (magnitude >= kPowers[exponent + 1]) ++exponent;
  } else {
    // log10 can be one off near exact powers of ten, and the two comparisons correct it.
    exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    if (magnitude >= std::pow(10.0, exponent + 1)) ++exponent;
    if (magnitude < std::pow(10.0, exponent)) --exponent;
  }
  int decimals = 14 - exponent;
  // Very large or very small magnitudes go through 15-significant-digit scientific text (14 after
  // the point) and are read back.
  if (decimals >= 0 && decimals <= 22) return RoundToDecimals(v, decimals);
  char buf[40];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  double out = v;
  std::from_chars(buf, res.ptr, out);
  return out;
}

// A double as the message boxes quote it: at most 15 significant digits.
std::string QuoteValue(double v) {
  char buf[40];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  return std::string(buf, res.ptr);
}

bool CheckLimits(Ui& ui, std::string_view quoted, double minutes, double seconds) {
  // The condition is written as a negated range so that NaN fails too.
  if (!(minutes >= 0 && minutes <= 59)) {
    ui.message("Invalid Angle '" + std::string(quoted) +
                   "'. Minutes portion must be positive and not exceed 59.",
               Icon::Exclamation, Buttons::Ok, kInvalidAngleTitle);
    return false;
  }
  if (!(seconds >= 0 && seconds <= kMaxSeconds)) {
    ui.message("Invalid Angle '" + std::string(quoted) +
                   "'. Seconds portion must be positive and not exceed 59.9999999999999.",
               Icon::Exclamation, Buttons::Ok, kInvalidAngleTitle);
    return false;
  }
  return true;
}

double ToRadians(bool negative, int degrees, double minutes, double seconds) {
  // The sign of degrees is ignored and comes from negative, so "-0 30 00" stays negative; "45 30
  // 00" gives 45.5 degrees before conversion.
  double d = Round15(std::abs(degrees) + minutes / 60 + seconds / 3600) * kDegreesToRadians;
  return negative ? -d : d;
}

// Splits at blanks (runs of blanks count as one); at most `count` fields.
int SplitFields(std::string_view text, std::string_view* fields, int count) {
  std::string_view s = Trim(text);
  int n = 0;
  // Only the space character separates fields; any text after the count-th field is not returned.
  while (!s.empty() && n < count) {
    size_t blank = s.find(' ');
    fields[n++] = s.substr(0, blank);
    if (blank == std::string_view::npos) break;
    s = Trim(s.substr(blank));
  }
  return n;
}

// The degrees field: its value and whether a leading "-" makes the angle
// negative (also for "-0").
int ParseDegrees(std::string_view field, bool& negative, const char* routine) {
  // "-0" parses to 0 but still sets negative.
  negative = !field.empty() && field.front() == '-';
  return ParseWhole(field, routine);
}

// An angle broken into the printed fields of the DMS and packed forms.
struct DmsText {
  bool ok = true;
  bool negative = false;
  double degrees = 0;        // whole degrees (magnitude)
  int minutes = 0;           // whole minutes
  std::string_view seconds;  // "00." pattern with the requested decimals, in the caller's buffer
};

// Room for FormatTwoDigits.
constexpr size_t kTwoDigitsMax = 2 + kFixedMax;

// The degrees of step "decimal text with decimals + 4 digits, read back".
double RoundedDegrees(double radians, int decimals) {
  // With 4 decimals requested, the degrees are rounded to 8 decimals before they are split into
  // minutes and seconds.
  return RoundToDecimals(radians * kRadiansToDegrees, decimals + 4);
}

// Zero-filled to two integer digits with exactly `decimals` decimals,
// formatted in `out` (kTwoDigitsMax characters).
std::string_view FormatTwoDigits(char* out, double value, int decimals) {
  // The text is written two characters into out, so up to two zeros can be put in front of it;
  // 5.25 at 2 decimals becomes "05.25", and 0.5 becomes "00.50".
  char* const text = out + 2;
  const size_t len = FormatFixedTo(text, value, decimals);
  size_t whole = 0;
  while (whole < 2 && whole < len && IsDigit(text[whole])) ++whole;
  char* const begin = text - (2 - whole);
  std::fill(begin, text, '0');
  return {begin, len + (2 - whole)};
}

bool IsSixty(std::string_view text) {
  // Matches "60" and "60.000" but not "600" or "6".
  return text.size() >= 2 && text[0] == '6' && text[1] == '0' &&
         (text.size() == 2 || text[2] == '.');
}

bool AllZero(std::string_view text) {
  // True when there is no nonzero digit, as in "00.0000", which marks a field that prints as zero.
  return text.find_first_of("123456789") == std::string_view::npos;
}

// The seconds are formatted in `buffer` (kTwoDigitsMax characters).
DmsText SplitDms(Ui& ui, double radians, int decimals, char* buffer) {
  DmsText t;
  // Requests for decimals are clamped to 0 through 30.
  if (decimals < 0) decimals = 0;
  if (decimals > 30) decimals = 30;
  double d = RoundedDegrees(radians, decimals);
  t.negative = d < 0;
  double ad = std::abs(d);
  double whole = std::trunc(ad);
  double m = (ad - whole) * 60;
  double wm = std::trunc(m);
  double s = (m - wm) * 60;
  bool minutesOk = wm >= 0 && wm <= 59;
  bool secondsOk = s >= 0 && s <= kMaxSeconds;
  // CheckLimits is called only when a field is out of range, so that it shows its message. The
  // quoted value is the seconds when the minutes were fine, otherwise the minutes.
  if (!(minutesOk && secondsOk) && !CheckLimits(ui, QuoteValue(minutesOk ? s : wm), wm, s)) {
    t.ok = false;
    return t;
  }
  t.degrees = whole;
  t.minutes = static_cast<int>(wm);
  t.seconds = FormatTwoDigits(buffer, s, decimals);
  // Seconds that round to 60 carry into the minutes, and those into the degrees.
  if (IsSixty(t.seconds)) {
    t.seconds = FormatTwoDigits(buffer, 0.0, decimals);
    if (++t.minutes == 60) {
      t.minutes = 0;
      t.degrees += 1;
    }
  }
  // An angle that prints as 0 00 00.0000 loses its "-".
  if (t.negative && t.degrees == 0 && t.minutes == 0 && AllZero(t.seconds)) {
    t.negative = false;
  }
  return t;
}

void AppendTwoDigitInt(std::string& out, int v) {
  // Writes two digits for values 0 through 99; the minutes here are 0 through 59.
  out += static_cast<char>('0' + v / 10);
  out += static_cast<char>('0' + v % 10);
}

}  // namespace

std::vector<std::string> AngleFormatNames() {
  return {kFormatDMS, kFormatPacked, kFormatDecimal, kFormatDM};
}

std::vector<std::string> LinearUnitNames() {
  return {kMeters, kUsSurveyFeet, kInternationalFeet};
}

double Angles_TextToRadians(Ui& ui, std::string_view text, std::string_view format) {
  // The format is chosen by exact match with one of the four names.
  if (format == kFormatDMS) return Angles_DMSToRadians(ui, text);
  if (format == kFormatPacked) return Angles_PackedToRadians(ui, text);
  if (format == kFormatDecimal) return Angles_DecimalToRadians(text);
  if (format == kFormatDM) return Angles_DMToRadians(ui, text);
  ui.message("Unknown Angular Format. Can not convert angle to radians.", Icon::Exclamation,
             Buttons::Ok, "Invalid Angular Format");
  return kNoValue;
}

double Angles_DMSToRadians(Ui& ui, std::string_view text) {
  static constexpr const char* kRoutine = "Angles_DMSToRadians";
  std::string_view f[3];
  // Fewer than three fields is a type mismatch.
  if (SplitFields(text, f, 3) < 3) TypeMismatch(kRoutine);
  bool negative = false;
  int degrees = ParseDegrees(f[0], negative, kRoutine);
  int minutes = ParseWhole(f[1], kRoutine);
  double seconds = ParseDecimal(f[2], kRoutine);
  if (!CheckLimits(ui, text, minutes, seconds)) return kNoValue;
  return ToRadians(negative, degrees, minutes, seconds);
}

double Angles_DMToRadians(Ui& ui, std::string_view text) {
  static constexpr const char* kRoutine = "Angles_DMToRadians";
  std::string_view f[2];
  if (SplitFields(text, f, 2) < 2) TypeMismatch(kRoutine);
  bool negative = false;
  int degrees = ParseDegrees(f[0], negative, kRoutine);
  double m = ParseDecimal(f[1], kRoutine);
  // Decimal minutes are split into whole minutes and seconds; "45 30.5" gives minutes 30 and
  // seconds 30, rounded to 15 digits.
  double minutes = std::trunc(m);
  double seconds = Round15((m - minutes) * 60);
  if (!CheckLimits(ui, text, minutes, seconds)) return kNoValue;
  return ToRadians(negative, degrees, minutes, seconds);
}

double Angles_PackedToRadians(Ui& ui, std::string_view text) {
  static constexpr const char* kRoutine = "Angles_PackedToRadians";
  std::string_view s = Trim(text);
  // The text before the point is the degrees, and the whole text is the degrees when there is no
  // point. For "45.30152", the degrees are 45, the minutes 30 and the seconds 15.2.
  size_t point = s.find('.');
  bool negative = false;
  int degrees = ParseDegrees(s.substr(0, point), negative, kRoutine);
  int minutes = 0;
  double seconds = 0;
  if (point != std::string_view::npos) {
    std::string_view rest = s.substr(point + 1);
    // The first two characters after the point are the minutes.
    std::string_view mm = rest.substr(0, 2);
    for (char c : mm) {
      if (!IsDigit(c)) TypeMismatch(kRoutine);
      minutes = minutes * 10 + (c - '0');
    }
    if (rest.size() >= 4) {
      // Seconds: the third and fourth digits, a point, and all the rest.
      char buf[128];
      // More than 127 characters after the point is a type mismatch rather than an overflow of
      // buf.
      if (rest.size() > sizeof buf - 1) TypeMismatch(kRoutine);
      size_t n = 0;
      for (size_t i = 2; i < rest.size(); ++i) {
        if (!IsDigit(rest[i])) TypeMismatch(kRoutine);
        // The point goes before the fifth character after the original point, so "30152" builds
        // "15.2".
        if (i == 4) buf[n++] = '.';
        buf[n++] = rest[i];
      }
      seconds = ToNumber(std::string_view(buf, n)).value_or(0);
    }
  }
  if (!CheckLimits(ui, text, minutes, seconds)) return kNoValue;
  return ToRadians(negative, degrees, minutes, seconds);
}

double Angles_DecimalToRadians(std::string_view text) {
  // No limit check and no message: the only failure is a thrown type mismatch.
  return ParseDecimal(Trim(text), "Angles_DecimalToRadians") * kDegreesToRadians;
}

std::string Angles_RadiansToDecimal(double radians, int decimals, bool withSymbols) {
  std::string out = FormatGrouped(radians * kRadiansToDegrees, decimals < 0 ? 0 : decimals);
  if (withSymbols) out += kDegreeSign;
  return out;
}

std::string Angles_RadiansToDM(double radians, int decimals, bool withSymbols) {
  if (decimals < 0) decimals = 0;
  if (decimals > 30) decimals = 30;
  // A minutes field that rounds to 60 carries into the degrees; 10.999999 degrees at 2 decimals
  // gives 11 00.00.
  double d = RoundedDegrees(radians, decimals);
  bool negative = d < 0;
  double ad = std::abs(d);
  double whole = std::trunc(ad);
  char buffer[kTwoDigitsMax];
  std::string_view minutes = FormatTwoDigits(buffer, (ad - whole) * 60, decimals);
  // Minutes that round to 60 carry into the degrees.
  if (IsSixty(minutes)) {
    whole += 1;
    minutes = FormatTwoDigits(buffer, 0.0, decimals);
  }
  if (negative && whole == 0 && AllZero(minutes)) negative = false;
  std::string out;
  if (negative) out += '-';
  AppendFixed(out, whole, 0);
  if (withSymbols) out += kDegreeSign;
  out += ' ';
  out.append(minutes);
  if (withSymbols) out += '\'';
  return out;
}

std::string Angles_RadiansToDMS(Ui& ui, double radians, int decimals, bool withSymbols) {
  char buffer[kTwoDigitsMax];
  DmsText t = SplitDms(ui, radians, decimals, buffer);
  // The text "-99999", the no-value marker, is returned when a limit fails.
  if (!t.ok) return "-99999";
  std::string out;
  if (t.negative) out += '-';
  AppendFixed(out, t.degrees, 0);
  if (withSymbols) out += kDegreeSign;
  out += ' ';
  AppendTwoDigitInt(out, t.minutes);
  if (withSymbols) out += '\'';
  out += ' ';
  out.append(t.seconds);
  if (withSymbols) out += '"';
  return out;
}

// Writes at most kPackedMax characters and returns the count. The seconds digits are appended
// without their point, so 45 30 15.25 becomes "45.301525".
size_t Angles_RadiansToPackedTo(char* out, Ui& ui, double radians, int decimals) {
  char buffer[kTwoDigitsMax];
  DmsText t = SplitDms(ui, radians, decimals, buffer);
  if (!t.ok) {
    std::memcpy(out, "-99999", 6);
    return 6;
  }
  // Put together in place: written for every point of a geographic file.
  size_t n = 0;
  if (t.negative) out[n++] = '-';
  n += FormatFixedTo(out + n, t.degrees, 0);
  out[n++] = '.';
  out[n++] = static_cast<char>('0' + t.minutes / 10);
  out[n++] = static_cast<char>('0' + t.minutes % 10);
  for (char c : t.seconds) {
    if (c != '.') out[n++] = c;
  }
  return n;
}

std::string Angles_RadiansToPacked(Ui& ui, double radians, int decimals) {
  char out[kPackedMax];
  return std::string(out, Angles_RadiansToPackedTo(out, ui, radians, decimals));
}

double Angles_ConvertHemisphere(double radians, std::string_view from, std::string_view to) {
  // Equal conventions return the value unchanged, kNoValue included.
  if (from == to) return radians;
  if (radians == kNoValue) return kNoValue;
  if ((from == "N" && to == "S") || (from == "S" && to == "N")) return -radians;
  // An east/west flip measures the angle from the other side of the full circle: 1 radian west
  // becomes about 5.2832 radians east. Mixed pairs such as N to E give kNoValue.
  if ((from == "E" && to == "W") || (from == "W" && to == "E")) return kFullCircle - radians;
  return kNoValue;
}

namespace {

// 0 meters, 1 U.S. survey feet, 2 international feet, -1 unknown.
int UnitClass(std::string_view unit) {
  // Each unit is accepted as its full name or as a one-letter code.
  if (unit == kMeters || unit == "M") return 0;
  if (unit == kUsSurveyFeet || unit == "F") return 1;
  if (unit == kInternationalFeet || unit == "I") return 2;
  return -1;
}

}  // namespace

double Distances_Convert(double value, std::string_view fromUnit, std::string_view toUnit) {
  // Only identical strings skip the table; "M" to "Meters" goes through it with factor 1.
  if (fromUnit == toUnit) return value;
  if (value == kNoValue) return kNoValue;
  // Factors from row unit to column unit: meters, U.S. survey feet,
  // international feet. 3.2808333333333333 is 3937/1200; the two truncated
  // factors are kept as the catalogs and files have always used them.
  static constexpr double kFactor[3][3] = {
      {1, 3.2808333333333333, 3.280839895},
      {0.3048006096012192, 1, 1.000002},
      {0.3048, 0.999998, 1},
  };
  int from = UnitClass(fromUnit);
  int to = UnitClass(toUnit);
  if (from < 0 || to < 0) return kNoValue;
  // For example, 100 meters times 3.2808333333333333 gives 328.08333 U.S. survey feet.
  return value * kFactor[from][to];
}

}  // namespace zv
