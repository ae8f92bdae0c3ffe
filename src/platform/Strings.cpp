/*
 * Small ASCII text helpers: blank and tab trimming, case changes and case-blind comparison that
 * touch only A–Z and a–z, and a 64-bit byte hash rendered as fixed-width hex.
 */
#include "platform/Strings.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace zv {

namespace {

char Lower(char c) {
  // Bytes outside A–Z, including UTF-8 multibyte sequences, pass through unchanged.
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string_view Trim(std::string_view s) {
  // Only space and tab are trimmed, so a view ending in another control byte takes the slow path
  // and is returned whole.
  if (s.empty() || (s.front() > ' ' && s.back() > ' ')) return s;  // the usual case
  size_t first = 0, end = s.size();
  while (first < end && (s[first] == ' ' || s[first] == '\t')) ++first;
  while (end > first && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
  return s.substr(first, end - first);
}

std::string ToLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

std::string ToUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Upper(c);
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::string StableHashHex(std::string_view s) {
  uint64_t h = 14695981039346656037ull;
  // Each byte is XORed in, then multiplied modulo 2^64, so equal text always yields equal hex
  // across runs.
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  char hex[17];
  // Sixteen zero-padded digits plus the terminator fill the 17-byte buffer exactly.
  std::snprintf(hex, sizeof hex, "%016" PRIx64, h);
  return hex;
}

}  // namespace zv
