#include "platform/Numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/Strings.h"

// The rounding below holds its product exactly through fma: where the
// processor has the instruction, a second build of the callers uses it in
// place of the library call. (Not under ThreadSanitizer, whose build cannot
// run the chooser before it has started.)
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__) && \
    !defined(__SANITIZE_THREAD__)
#define ZV_FMA_CLONES __attribute__((target_clones("fma", "default")))
#else
#define ZV_FMA_CLONES
#endif

namespace zv {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Plain decimals of at most 15 digits ("-1234.5678"): the digits and the
// power of ten are exact doubles, so one correctly rounded division gives the
// double nearest to the text (Clinger, "How to read floating point numbers
// accurately", 1990, the fast path). False for anything else.
bool QuickDecimal(std::string_view s, double& value) {
  const char* p = s.data();
  const char* const end = p + s.size();
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  // Digits past the fifteenth may wrap the sum; such texts are refused below.
  std::uint64_t digits = 0;
  const char* const whole = p;
  while (p < end && static_cast<unsigned char>(*p - '0') < 10) digits = digits * 10 + (*p++ - '0');
  const size_t wholeDigits = static_cast<size_t>(p - whole);
  size_t decimals = 0;
  if (p < end && *p == '.') {
    const char* const fraction = ++p;
    while (p < end && static_cast<unsigned char>(*p - '0') < 10)
      digits = digits * 10 + (*p++ - '0');
    decimals = static_cast<size_t>(p - fraction);
  }
  const size_t count = wholeDigits + decimals;
  if (p != end || count == 0 || count > 15) return false;
  value = static_cast<double>(digits) / kPow10[decimals];
  if (negative) value = -value;
  return true;
}

}  // namespace

bool IsNumeric(std::string_view text) {
  std::string_view s = Trim(text);
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == s.size();
}

bool ToNumber(std::string_view text, double& value) {
  if (QuickDecimal(Trim(text), value)) return true;
  if (!IsNumeric(text)) return false;
  std::string_view s = Trim(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double parsed = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
  if (ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow is not a usable number.
    bool negativeExponent =
        s.find("e-") != std::string_view::npos || s.find("E-") != std::string_view::npos;
    if (!negativeExponent) return false;
    value = 0.0;
    return true;
  }
  if (ec != std::errc() || ptr != s.data() + s.size()) return false;
  value = parsed;
  return true;
}

namespace {

// The integer nearest to value x 10^decimals, rounded as the exact decimal
// expansion of the double rounds. The product is held exactly as p + e: the
// power of ten is an exact double and fma gives the rounding error e of p
// (the TwoProduct of Ogita, Rump and Oishi, "Accurate sum and dot product",
// 2005, algorithm 3.5). Near a tie, or out of range, it answers false and the
// caller takes the exact path.
inline bool ScaledRound(double value, int decimals, long long& rounded) {
  if (decimals < 0 || decimals > 22 || !std::isfinite(value)) return false;
  const double p = value * kPow10[decimals];
  const double magnitude = std::fabs(p);
  if (!(magnitude < 1e15)) return false;
  const double e = std::fma(value, kPow10[decimals], -p);
  // Below 2^63 truncating through an integer is floor, without a call; the
  // difference is exact below 2^52.
  const double whole = static_cast<double>(static_cast<long long>(magnitude));
  const double fraction = (magnitude - whole) + (p < 0 ? -e : e);
  if (std::fabs(fraction - 0.5) < 2e-4) return false;
  const long long m = static_cast<long long>(whole) + (fraction > 0.5 ? 1 : 0);
  rounded = p < 0 ? -m : m;
  return true;
}

// 10^0 ... 10^18, the powers of ten a 64-bit integer holds.
constexpr auto kPow10Int = [] {
  std::array<std::uint64_t, 19> powers{};
  powers[0] = 1;
  for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the `count` last decimal digits of m (leading zeros included) so
// that they end just before `end`, two at a time; returns the digits left.
std::uint64_t WriteDigits(char* end, std::uint64_t m, int count) {
  for (; count >= 2; count -= 2) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * (m % 100), 2);
    m /= 100;
  }
  if (count == 1) {
    end[-1] = static_cast<char>('0' + m % 10);
    m /= 10;
  }
  return m;
}

// The number of decimal digits of m below 10^18 (1 for 0): the bit length
// times log10(2) (1233 / 4096), then one step up where m reaches the power.
int DigitCount(std::uint64_t m) {
  m |= 1;  // same count; 0 counts as 1
  const int n = static_cast<int>((std::bit_width(m) * 1233) >> 12);
  return m >= kPow10Int[n] ? n + 1 : n;
}

}  // namespace

ZV_FMA_CLONES size_t FormatFixedTo(char* buffer, double value, int decimals) {
  long long r = 0;
  if (decimals <= 18 && ScaledRound(value, decimals, r)) {
    char* p = buffer;
    if (r < 0) *p++ = '-';  // a value that rounds to zero has no sign
    std::uint64_t m = r < 0 ? 0ull - static_cast<std::uint64_t>(r) : r;
    // The digits of m from the last, the point before the last `decimals`
    // of them, at least one whole digit.
    const int wholeDigits = std::max(DigitCount(m) - decimals, 1);
    char* const point = p + wholeDigits;
    char* end = point;
    if (decimals > 0) {
      *point = '.';
      end = point + 1 + decimals;
      m = WriteDigits(end, m, decimals);
    }
    WriteDigits(point, m, wholeDigits);
    return static_cast<size_t>(end - buffer);
  }
  auto [ptr, ec] =
      std::to_chars(buffer, buffer + kFixedMax, value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) {
    buffer[0] = '0';
    return 1;
  }
  size_t len = static_cast<size_t>(ptr - buffer);
  if (buffer[0] == '-' &&
      std::string_view(buffer, len).find_first_of("123456789") == std::string_view::npos) {
    std::memmove(buffer, buffer + 1, --len);  // no negative zero
  }
  return len;
}

void AppendFixed(std::string& out, double value, int decimals) {
  char buf[kFixedMax];
  out.append(buf, FormatFixedTo(buf, value, decimals));
}

ZV_FMA_CLONES double RoundToDecimals(double value, int decimals) {
  long long r = 0;
  // r and 10^decimals are exact doubles, so one correctly rounded division
  // gives the double nearest to the decimal text.
  if (ScaledRound(value, decimals, r)) return static_cast<double>(r) / kPow10[decimals];
  char buf[kFixedMax];
  size_t len = FormatFixedTo(buf, value, decimals);
  double out = 0;
  std::from_chars(buf, buf + len, out);
  return out;
}

std::string FormatFixed(double value, int decimals) {
  std::string out;
  AppendFixed(out, value, decimals);
  return out;
}

std::string FormatPlainDecimal(double value) {
  char buf[400];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  std::string text(buf, static_cast<size_t>(ptr - buf));
  if (text == "-0") text = "0";
  return text;
}

std::string FormatPadded(double value, int intDigits, int decimals) {
  std::string text = FormatFixed(value, decimals);
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.erase(0, 1);
  size_t point = text.find('.');
  size_t whole = point == std::string::npos ? text.size() : point;
  if (whole < static_cast<size_t>(intDigits)) text.insert(0, intDigits - whole, '0');
  return negative ? "-" + text : text;
}

std::string FormatGrouped(double value, int decimals) {
  std::string text = FormatFixed(value, decimals);
  size_t start = (!text.empty() && text.front() == '-') ? 1 : 0;
  size_t point = text.find('.');
  size_t end = point == std::string::npos ? text.size() : point;
  std::string out(text, 0, start);
  for (size_t i = start; i < end; ++i) {
    if (i > start && (end - i) % 3 == 0) out += ',';
    out += text[i];
  }
  out.append(text, end, std::string::npos);
  return out;
}

}  // namespace zv
