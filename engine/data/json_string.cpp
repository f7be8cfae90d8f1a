#include "engine/data/json_string.h"

namespace exhibit {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of the \uXXXX escape whose 'u' is at `at`, or -1.
long hex4(std::string_view s, size_t at) {
  if (at + 4 >= s.size()) return -1;  // the closing quote must follow
  long v = 0;
  for (size_t i = at + 1; i <= at + 4; ++i) {
    const int d = hexDigit(s[i]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

// The caller has already joined surrogate pairs and refused lone halves, so cp needs no check
// here. U+00E9 becomes C3 A9.
void appendUtf8(std::string& out, unsigned long cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The length of the well-formed UTF-8 sequence starting at `at` (a lead
// byte of 0x80 or more), or 0: no overlong forms, no surrogates, nothing
// beyond U+10FFFF.
size_t utf8Length(std::string_view s, size_t at, size_t end) {
  // Positions at or past end read as 0, which lies in no accepted range, so a sequence cut off by
  // the closing quote fails without a separate length check.
  const auto byte = [&](size_t i) { return i < end ? static_cast<unsigned char>(s[i]) : 0u; };
  const unsigned lead = byte(at);
  unsigned lo = 0x80, hi = 0xBF;
  size_t n = 0;
  if (lead >= 0xC2 && lead <= 0xDF) n = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) n = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) n = 4;
  else return 0;
  // Only the second byte's range depends on the lead: E0 80 would be overlong, ED A0 a surrogate,
  // F4 90 beyond the last code point.
  if (lead == 0xE0) lo = 0xA0;
  else if (lead == 0xED) hi = 0x9F;
  else if (lead == 0xF0) lo = 0x90;
  else if (lead == 0xF4) hi = 0x8F;
  const unsigned second = byte(at + 1);
  if (second < lo || second > hi) return 0;
  for (size_t i = 2; i < n; ++i)
    if (const unsigned b = byte(at + i); b < 0x80 || b > 0xBF) return 0;
  return n;
}

}  // namespace

bool decodeJsonString(std::string_view token, std::string& out) {
  out.clear();
  if (token.size() < 2 || token.front() != '"' || token.back() != '"') return false;
  const size_t end = token.size() - 1;  // the closing quote
  for (size_t i = 1; i < end;) {
    const unsigned char c = static_cast<unsigned char>(token[i]);
    if (c == '"' || c < 0x20) return false;
    if (c >= 0x80) {
      const size_t n = utf8Length(token, i, end);
      if (n == 0) return false;
      out.append(token.substr(i, n));
      i += n;
      continue;
    }
    if (c != '\\') {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // A backslash just before the closing quote escapes it, which leaves the token without an end.
    if (i + 1 >= end) return false;
    switch (token[i + 1]) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        long cp = hex4(token, i + 1);
        if (cp < 0 || (cp >= 0xDC00 && cp <= 0xDFFF)) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          if (i + 7 >= end || token[i + 6] != '\\' || token[i + 7] != 'u') return false;
          const long low = hex4(token, i + 7);
          if (low < 0xDC00 || low > 0xDFFF) return false;
          // Each half carries ten bits: in hex, D83D and DE00 give 10000 + (3D << 10) + 200 =
          // 1F600.
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          // Together with the step below, a pair advances 12 bytes.
          i += 6;
        }
        appendUtf8(out, static_cast<unsigned long>(cp));
        i += 6;
        continue;
      }
      default: return false;
    }
    i += 2;
  }
  return true;
}

}  // namespace exhibit
